#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** A valid portable project and ways to spoil one part of it, shared by the structure, the
    processor and the fuzz tests.
*/
namespace PortableProjectFixtures
{
    inline juce::String sectionText (const juce::String& name, const juce::String& progression, const juce::String& scale)
    {
        return R"({"name": ")" + name + R"(", "progression": ")" + progression + "\", "
               + (scale.isEmpty() ? juce::String() : R"("scale": ")" + scale + "\", ")
               + R"("bpm": 96, "bass_voicing": "Bassist", "body_voicing": "Pianist", "shimmer_voicing": "Smooth", )"
               + R"("arrangement": {"bass_legato": false, "body_legato": true, "shimmer_legato": true, )"
               + R"("bass_octave": 0, "body_octave": 0, "shimmer_octave": 1, "bass_add_octave": true, )"
               + R"("bass_add_fifth": false, "body_add_root": true, "body_add_fifth": false, )"
               + R"("body_with_shimmer": false, "shimmer_mode": "Top"}})";
    }

    /** Two sections, the first with its own scale, the second following the song's. */
    inline juce::var validProject()
    {
        return juce::JSON::parse (R"({"activeSectionIndex": 1, "sectionPlaybackMode": "advanceSections", "scale": "D Dorian", "sections": [)"
                                  + sectionText ("Verse", "Am:1 F:1 C:0.5 G:0.5 E7:1", "A Minor") + ", "
                                  + sectionText ("Chorus", "F G Am C", {}) + "]}");
    }

    inline juce::var& sectionAt (juce::var& project, int index)
    {
        return project["sections"].getArray()->getReference (index);
    }

    /** Passed as a value: the key is removed. */
    inline const juce::var absent = juce::var::undefined();

    /** Sets a property of an object; an undefined value removes it. */
    inline void setProperty (juce::var& object, const juce::Identifier& key, const juce::var& value)
    {
        if (value.isUndefined())
            object.getDynamicObject()->removeProperty (key);
        else
            object.getDynamicObject()->setProperty (key, value);
    }

    inline std::function<void (juce::var&)> projectKey (const char* key, juce::var value)
    {
        return [key, value] (juce::var& project) { setProperty (project, key, value); };
    }

    inline std::function<void (juce::var&)> sectionKey (const char* key, juce::var value, int section = 0)
    {
        return [key, value, section] (juce::var& project) { setProperty (sectionAt (project, section), key, value); };
    }

    /** One fault and the message it must give. */
    struct BadProject
    {
        const char* what;
        std::function<void (juce::var&)> spoil;
        juce::String message;
    };

    inline juce::var spoiled (const BadProject& bad)
    {
        auto project = validProject();
        bad.spoil (project);
        return project;
    }
}
