/*
 * Fills the profiles map with sixteen hand-written records, which the degree queries, the planner
 * and the scorer read as plain data. A record is held together by the degree, a zero-based
 * position in scaleIntervals: degreeWeights is indexed by it, while the qualities, templates,
 * transitions and slash rules name it directly. Nothing here checks those ties, so a change to a
 * scale means revisiting each list that counts on its positions. Cadence patterns stand apart and
 * pair a root of their own with a chord quality. The functions that make the records share no
 * state.
 */
#include "AmbientGenerator.h"

// The built-in moods, one function per mood. A field a mood leaves out keeps the record's
// default.

namespace
{
    AmbientMoodProfile makeSpace()
    {
        AmbientMoodProfile mood;
        mood.name = "Space";
        mood.description = "Think cosmic ambient: weightless pads, suspended Lydian glow, wide-open arcs.";
        mood.scaleName = "Lydian";
        // Semitones above the tonic, rising from 0. The position is the degree, so degree 3 is 6
        // semitones up; inserting a value would renumber the degrees after it in the lists below.
        mood.scaleIntervals = { 0, 2, 4, 6, 7, 9, 11 };
        // The repeated 4 counts: these four entries average 4.5, while the three distinct values
        // would average about 4.67.
        mood.chordLengths = { "4", "4", "2", "8" };
        mood.voicingIndex = 5;
        mood.registerOctave = 3;
        mood.tempoMin = 60;
        mood.tempoMax = 80;
        // One weight per scale interval, matched by position. A weight has to be positive for
        // weightedDraw to be able to pick it.
        mood.degreeWeights = { 1.0f, 0.4f, 0.3f, 0.9f, 0.5f, 0.8f, 0.1f };
        mood.cadenceMode = 1;
        // chordPitchClasses returns no notes for a quality it does not know, so each string must
        // be a spelling it accepts. The 9 on degree 1 gives 2, 6, 9, 0 and 4, all within the
        // scale.
        mood.qualitiesByDegree = {
            { 0, { "maj9", "maj7", "add9", "sus2" } },
            { 1, { "9", "sus4" } },
            { 2, { "m7", "m9" } },
            { 3, { "m7b5", "dim" } },
            { 4, { "maj9", "maj7", "add9", "sus4" } },
            { 5, { "m7", "m9" } },
            { 6, { "m7", "m", "sus4" } },
        };
        // Degree 1 is in all three templates but is no target in the transitions below, so
        // transitionWeight gives a step into it the unlisted 0.06.
        mood.degreeTemplates = {
            { 0, 1, 4 },
            { 0, 5, 4, 1 },
            { 0, 4, 5, 1 },
        };
        // The order inside a list matters, because transitionPosition reports where the target
        // stands and listedTransitionWeight turns that place into a weight. From degree 0, degree
        // 3 is at position 0, degree 5 at 1 and degree 4 at 2.
        mood.degreeTransitions = {
            { 0, { 3, 5, 4 } },
            { 1, { 4, 0 } },
            { 2, { 5, 3 } },
            { 3, { 0, 4, 5 } },
            { 4, { 0, 5 } },
            { 5, { 3, 4, 0 } },
            { 6, { 0, 5 } },
        };
        // These rules count only with slash chords on, when planSlashBasses sets them beside the
        // root, third, seventh and tonic as candidates.
        mood.slashBassRules = {
            { 1, { { 0, 0.3f } } },
            { 3, { { 0, 0.35f } } },
            { 5, { { 4, 0.25f } } },
        };
        // The numbers are roots in semitones, not degrees: 8 and 10 are past the last degree, 6.
        // Both fall between notes of this scale, so no degree could supply these chords.
        mood.cadencePatterns = {
            { { 8, "maj7" }, { 10, "maj9" } },
        };
        return mood;
    }

    AmbientMoodProfile makeForest()
    {
        AmbientMoodProfile mood;
        mood.name = "Forest";
        mood.description = "Think Botanica: moss, filtered sunlight, organic Dorian movement, grounded voicings.";
        mood.scaleName = "Dorian";
        mood.scaleIntervals = { 0, 2, 3, 5, 7, 9, 10 };
        mood.chordLengths = { "2", "2", "4", "1" };
        mood.voicingIndex = 2;
        mood.registerOctave = 3;
        mood.tempoMin = 70;
        mood.tempoMax = 95;
        mood.degreeWeights = { 1.0f, 0.5f, 0.7f, 0.8f, 0.6f, 0.3f, 0.6f };
        mood.cadenceMode = 3;
        // Degree 5 has a single quality. On root 9, m7b5 gives 9, 0, 3 and 7, while a plain m7
        // would need 4, which this scale lacks.
        mood.qualitiesByDegree = {
            { 0, { "m7", "m9", "m(add9)" } },
            { 1, { "m7", "m", "sus4" } },
            { 2, { "maj7", "maj9" } },
            { 3, { "7", "9", "7sus4" } },
            { 4, { "m7", "m9" } },
            { 5, { "m7b5" } },
            { 6, { "maj7", "6" } },
        };
        mood.degreeTemplates = {
            { 0, 3, 6 },
            { 0, 6, 3, 4 },
            { 0, 2, 3 },
            { 0, 4, 6, 3 },
        };
        mood.degreeTransitions = {
            { 0, { 3, 6, 4 } },
            { 1, { 4, 0 } },
            { 2, { 5, 0 } },
            { 3, { 0, 6 } },
            { 4, { 0, 3 } },
            { 5, { 6, 0 } },
            { 6, { 0, 3 } },
        };
        mood.slashBassRules = {
            { 2, { { 0, 0.3f } } },
            { 3, { { 6, 0.35f } } },
            { 4, { { 2, 0.25f } } },
        };
        // Root 10 is also the root of degree 6, but planSignature records a cadence chord on it as
        // 110 and a walked one as 6, so the two count as different chords in the history.
        mood.cadencePatterns = {
            { { 8, "maj7" }, { 10, "6" } },
        };
        return mood;
    }

    AmbientMoodProfile makeWater()
    {
        AmbientMoodProfile mood;
        mood.name = "Water";
        mood.description = "Think liquid downtempo: ripples, suspended dominant colors, flowing cadences.";
        mood.scaleName = "Mixolydian";
        mood.scaleIntervals = { 0, 2, 4, 5, 7, 9, 10 };
        // The same four values as Forest in another order, from 1 to 4 with a mean of 2.25.
        mood.chordLengths = { "2", "2", "1", "4" };
        mood.voicingIndex = 6;
        mood.registerOctave = 3;
        mood.tempoMin = 75;
        mood.tempoMax = 100;
        mood.degreeWeights = { 1.0f, 0.5f, 0.2f, 0.9f, 0.6f, 0.7f, 0.8f };
        mood.cadenceMode = 3;
        mood.qualitiesByDegree = {
            { 0, { "7", "9", "add9", "sus2" } },
            { 1, { "m7", "m9" } },
            { 2, { "m7b5" } },
            { 3, { "maj7", "maj9", "6" } },
            { 4, { "m7", "m9" } },
            { 5, { "m7", "m", "sus4" } },
            { 6, { "maj7", "add9" } },
        };
        mood.degreeTemplates = {
            { 0, 6, 3 },
            { 0, 3, 6, 5 },
            { 0, 5, 3, 6 },
            { 0, 4, 6 },
        };
        // Degree 5 lists 3 and 6 but not 0. A loop that ends on 5, as the second template does,
        // therefore returns to the tonic at the unlisted weight of 0.06.
        mood.degreeTransitions = {
            { 0, { 3, 6, 5 } },
            { 1, { 4, 0 } },
            { 2, { 5, 3 } },
            { 3, { 0, 6 } },
            { 4, { 0, 6 } },
            { 5, { 3, 6 } },
            { 6, { 0, 3 } },
        };
        mood.slashBassRules = {
            { 0, { { 6, 0.3f } } },
            { 3, { { 2, 0.25f } } },
            { 6, { { 5, 0.3f } } },
        };
        mood.cadencePatterns = {
            { { 8, "maj7" }, { 10, "add9" } },
        };
        return mood;
    }

    AmbientMoodProfile makeDesert()
    {
        AmbientMoodProfile mood;
        mood.name = "Desert";
        mood.description = "Think ancient desert film cue: sparse Phrygian tension, heat, drones.";
        mood.scaleName = "Phrygian";
        mood.scaleIntervals = { 0, 1, 3, 5, 7, 8, 10 };
        mood.chordLengths = { "4", "4", "8", "2" };
        mood.voicingIndex = 4;
        mood.registerOctave = 3;
        mood.tempoMin = 50;
        mood.tempoMax = 70;
        mood.degreeWeights = { 1.0f, 0.9f, 0.3f, 0.6f, 0.4f, 0.7f, 0.5f };
        mood.cadenceMode = 1;
        mood.qualitiesByDegree = {
            { 0, { "m7", "sus4", "7sus4" } },
            { 1, { "maj7", "maj9" } },
            { 2, { "7", "9" } },
            { 3, { "m7", "m9" } },
            { 4, { "m7b5", "dim" } },
            { 5, { "maj7", "6" } },
            { 6, { "m7", "m9" } },
        };
        // The first template has only two degrees, so code that reads templates cannot count on a
        // fixed or minimum length of three.
        mood.degreeTemplates = {
            { 0, 1 },
            { 0, 5, 1 },
            { 0, 3, 1 },
            { 0, 1, 5, 3 },
        };
        mood.degreeTransitions = {
            { 0, { 1, 5, 3 } },
            { 1, { 0, 5 } },
            { 2, { 5, 0 } },
            { 3, { 0, 1 } },
            { 4, { 0, 5 } },
            { 5, { 0, 1 } },
            { 6, { 0, 1 } },
        };
        mood.slashBassRules = {
            { 1, { { 0, 0.45f } } },
            { 3, { { 0, 0.35f } } },
            { 5, { { 0, 0.3f } } },
        };
        // The first two chords stay inside the scale. The last, a 7 on root 7, gives 7, 11, 2 and
        // 5, where 11 and 2 are foreign and 11 lies a semitone below the tonic that the loop
        // returns to.
        mood.cadencePatterns = {
            { { 10, "sus4" }, { 8, "maj7" }, { 7, "7" } },
        };
        return mood;
    }

    AmbientMoodProfile makeNight()
    {
        AmbientMoodProfile mood;
        mood.name = "Night";
        mood.description = "Think nocturnal introspection: low minor colors, slow shadows, melancholic pull.";
        mood.scaleName = "Minor";
        mood.scaleIntervals = { 0, 2, 3, 5, 7, 8, 10 };
        mood.chordLengths = { "4", "4", "2", "8" };
        mood.voicingIndex = 5;
        mood.registerOctave = 2;
        mood.tempoMin = 55;
        mood.tempoMax = 75;
        mood.degreeWeights = { 1.0f, 0.3f, 0.6f, 0.8f, 0.5f, 0.7f, 0.6f };
        mood.cadenceMode = 3;
        mood.qualitiesByDegree = {
            { 0, { "m9", "m7", "m(add9)" } },
            { 1, { "m7b5", "dim" } },
            { 2, { "maj7", "maj9" } },
            { 3, { "m7", "m9" } },
            { 4, { "m7", "m", "sus4" } },
            { 5, { "maj7", "6" } },
            { 6, { "7", "add9", "6" } },
        };
        // Degree 1 is in no template, and no transition list names it as a target. It still has a
        // weight, qualities and a list of its own because it stays selectable.
        mood.degreeTemplates = {
            { 0, 5, 3, 4 },
            { 0, 2, 6, 5 },
            { 0, 3, 5, 6 },
            { 0, 6, 5, 3 },
        };
        mood.degreeTransitions = {
            { 0, { 5, 3, 6 } },
            { 1, { 4, 0 } },
            { 2, { 5, 0 } },
            { 3, { 5, 6, 0 } },
            { 4, { 0, 5 } },
            { 5, { 3, 6 } },
            { 6, { 0, 5 } },
        };
        mood.slashBassRules = {
            { 2, { { 4, 0.3f } } },
            { 3, { { 2, 0.3f } } },
            { 5, { { 4, 0.25f } } },
        };
        // The patterns differ in length, three chords and two, so a cadence has no fixed chord
        // count. Unlike Desert's, both stay within the scale: 7sus4 on root 7 gives 7, 0, 2 and 5,
        // without the 11.
        mood.cadencePatterns = {
            { { 10, "add9" }, { 8, "maj7" }, { 7, "7sus4" } },
            { { 8, "maj7" }, { 10, "6" } },
        };
        return mood;
    }

    AmbientMoodProfile makeAurora()
    {
        AmbientMoodProfile mood;
        mood.name = "Aurora";
        mood.description = "Think sunrise lift: bright major glow, lifted voicings, hopeful motion.";
        mood.scaleName = "Major";
        mood.scaleIntervals = { 0, 2, 4, 5, 7, 9, 11 };
        mood.chordLengths = { "2", "2", "1", "4" };
        mood.voicingIndex = 2;
        mood.registerOctave = 4;
        mood.tempoMin = 85;
        mood.tempoMax = 110;
        mood.degreeWeights = { 1.0f, 0.7f, 0.4f, 0.9f, 0.6f, 0.8f, 0.2f };
        mood.cadenceMode = 2;
        mood.qualitiesByDegree = {
            { 0, { "maj9", "maj7", "add9" } },
            { 1, { "m9", "m7" } },
            { 2, { "m7", "m", "sus4" } },
            { 3, { "maj7", "maj9", "add9" } },
            { 4, { "9", "7sus4", "add9" } },
            { 5, { "m7", "m9" } },
            { 6, { "m7b5" } },
        };
        mood.degreeTemplates = {
            { 0, 3, 5, 4 },
            { 0, 1, 3, 4 },
            { 0, 5, 3, 4 },
            { 0, 4, 5, 3 },
        };
        // Degrees 2 and 6 are never listed as targets here, so moving into either from another
        // degree weighs 0.06, although both have full rows that lead out again.
        mood.degreeTransitions = {
            { 0, { 3, 5, 1 } },
            { 1, { 4, 0 } },
            { 2, { 5, 3 } },
            { 3, { 0, 4, 1 } },
            { 4, { 0, 5 } },
            { 5, { 3, 1, 4 } },
            { 6, { 0, 5 } },
        };
        mood.slashBassRules = {
            { 0, { { 2, 0.25f } } },
            { 3, { { 0, 0.35f } } },
            { 4, { { 3, 0.2f } } },
        };
        // The second pattern shows why a cadence carries its own quality. Root 5 is degree 3,
        // whose qualities all have a major third, while m7 on it gives 5, 8, 0 and 3, with 8 and 3
        // from outside the scale.
        mood.cadencePatterns = {
            { { 8, "maj7" }, { 10, "add9" } },
            { { 5, "m7" }, { 10, "9" } },
        };
        return mood;
    }

    AmbientMoodProfile makeTribal()
    {
        AmbientMoodProfile mood;
        mood.name = "Tribal";
        mood.description = "Think ritual pulse: raw pentatonic minor, implied drums, hypnotic loops.";
        mood.scaleName = "Pent. Minor";
        mood.scaleIntervals = { 0, 3, 5, 7, 10 };
        mood.chordLengths = { "1", "2", "1", "2" };
        mood.voicingIndex = 4;
        mood.registerOctave = 2;
        mood.tempoMin = 90;
        mood.tempoMax = 120;
        // Degree 3 keeps its slot although it is not selectable. Without the 0.6, the 0.9 meant
        // for degree 4 would slide onto degree 3.
        mood.degreeWeights = { 1.0f, 0.7f, 0.8f, 0.6f, 0.9f };
        // Degree 3, on root 7, is held back; its fifth would be 2, which this scale does not have.
        // Emptying the list would not disable the mood's degrees but bring them all in, as
        // getSelectableDegrees then returns every degree.
        mood.selectableDegrees = { 0, 1, 2, 4 };
        mood.cadenceMode = 1;
        // The empty string on degree 1 is a real value, the major triad: on root 3 it gives 3, 7
        // and 10. There is no row for degree 3, so making it selectable means adding one.
        mood.qualitiesByDegree = {
            { 0, { "m7", "m", "sus4" } },
            { 1, { "", "6", "add9" } },
            { 2, { "sus4", "sus2", "5" } },
            { 4, { "sus4", "sus2", "5" } },
        };
        mood.degreeTemplates = {
            { 0, 4, 2 },
            { 0, 1, 4 },
            { 0, 2, 4 },
            { 0, 4, 1 },
        };
        mood.degreeTransitions = {
            { 0, { 4, 2, 1 } },
            { 1, { 0, 4 } },
            { 2, { 0, 4 } },
            { 3, { 0, 1 } },
            { 4, { 0, 2 } },
        };
        mood.slashBassRules = {
            { 1, { { 0, 0.45f } } },
            { 2, { { 0, 0.4f } } },
            { 4, { { 0, 0.35f } } },
        };
        return mood;
    }

    AmbientMoodProfile makeMeadow()
    {
        AmbientMoodProfile mood;
        mood.name = "Meadow";
        mood.description = "Think pastoral folk: open air, major-pentatonic warmth, acoustic calm.";
        mood.scaleName = "Pent. Major";
        mood.scaleIntervals = { 0, 2, 4, 7, 9 };
        mood.chordLengths = { "2", "2", "4", "1" };
        mood.voicingIndex = 2;
        mood.registerOctave = 4;
        mood.tempoMin = 75;
        mood.tempoMax = 100;
        mood.degreeWeights = { 1.0f, 0.6f, 0.4f, 0.9f, 0.7f };
        // Degree 2, on root 4, is left out; its fifth would be 11, which is not in the scale. Its
        // weight stays in the row above so that 0.9 still belongs to degree 3 and 0.7 to degree 4.
        mood.selectableDegrees = { 0, 1, 3, 4 };
        mood.cadenceMode = 1;
        // Degrees 1 and 3 offer only chords without a third. Over root 2 a third would be 5 or 6,
        // and over root 7 it would be 10 or 11, none of which this scale contains.
        mood.qualitiesByDegree = {
            { 0, { "add9", "6", "" } },
            { 1, { "sus4", "sus2", "5" } },
            { 3, { "sus4", "sus2", "5" } },
            { 4, { "m7", "m", "sus4" } },
        };
        mood.degreeTemplates = {
            { 0, 3, 4 },
            { 0, 1, 3 },
            { 0, 4, 3, 1 },
            { 0, 3, 1 },
        };
        mood.degreeTransitions = {
            { 0, { 3, 4, 1 } },
            { 1, { 3, 0 } },
            { 2, { 0, 3 } },
            { 3, { 0, 4 } },
            { 4, { 0, 1 } },
        };
        mood.slashBassRules = {
            { 1, { { 0, 0.3f } } },
            { 3, { { 0, 0.35f } } },
            { 4, { { 3, 0.25f } } },
        };
        // Both chords step outside the five notes: add9 on root 8 gives 8, 0, 3 and 10, and only
        // the 0 belongs to the scale.
        mood.cadencePatterns = {
            { { 8, "add9" }, { 10, "6" } },
        };
        return mood;
    }

    AmbientMoodProfile makeFog()
    {
        AmbientMoodProfile mood;
        mood.name = "Fog";
        mood.description = "Think haunted minimalism: half-seen shapes, Hirajoshi unease, slow suspense.";
        mood.scaleName = "Hirajoshi";
        mood.scaleIntervals = { 0, 2, 3, 7, 8 };
        mood.chordLengths = { "4", "8", "4", "8" };
        mood.voicingIndex = 5;
        mood.registerOctave = 2;
        mood.tempoMin = 45;
        mood.tempoMax = 65;
        mood.degreeWeights = { 1.0f, 0.5f, 0.8f, 0.4f, 0.7f };
        // The qualities and transitions below cover just these three degrees. Adding 1 or 2 here
        // calls for rows in both; without a transition list, transitionWeight rates each move to
        // another degree at a flat 0.5.
        mood.selectableDegrees = { 0, 3, 4 };
        mood.cadenceMode = 1;
        mood.qualitiesByDegree = {
            { 0, { "m(add9)", "m9" } },
            { 3, { "7sus4", "9sus4" } },
            { 4, { "maj7", "maj9", "add9" } },
        };
        // The second template opens on degree 0 twice. Since 0 has a list that does not contain
        // itself, transitionWeight gives that repeat 0.06, not the 0 that a degree without a list
        // would get.
        mood.degreeTemplates = {
            { 0, 4, 3, 4 },
            { 0, 0, 4, 3 },
            { 0, 4, 0, 4 },
        };
        mood.degreeTransitions = {
            { 0, { 4, 3 } },
            { 3, { 0, 4 } },
            { 4, { 0, 3 } },
        };
        mood.slashBassRules = {
            { 4, { { 0, 0.35f } } },
        };
        return mood;
    }

    AmbientMoodProfile makeSmoke()
    {
        AmbientMoodProfile mood;
        mood.name = "Smoke";
        mood.description = "Think late-night club: blue notes, soft neon, smoky Rhodes/jazz harmony.";
        mood.scaleName = "Blues";
        mood.scaleIntervals = { 0, 3, 5, 6, 7, 10 };
        mood.chordLengths = { "2", "2", "4", "1" };
        mood.voicingIndex = 6;
        mood.registerOctave = 3;
        mood.tempoMin = 60;
        mood.tempoMax = 85;
        mood.degreeWeights = { 1.0f, 0.5f, 0.9f, 0.3f, 0.8f, 0.7f };
        mood.selectableDegrees = { 0, 1, 2, 5 };
        mood.cadenceMode = 3;
        // The scale holds both 6 and 7, so degree 1, on root 3, can take a minor or a major third:
        // m6 gives 3, 6, 10 and 0, and 6 gives 3, 7, 10 and 0.
        mood.qualitiesByDegree = {
            { 0, { "m7", "m", "sus4" } },
            { 1, { "m(add9)", "m6", "6" } },
            { 2, { "5", "sus4", "sus2" } },
            { 5, { "5", "sus4", "sus2" } },
        };
        mood.degreeTemplates = {
            { 0, 2, 5 },
            { 0, 1, 2 },
            { 0, 5, 2 },
            { 0, 2, 5, 1 },
        };
        mood.degreeTransitions = {
            { 0, { 2, 1, 5 } },
            { 1, { 2, 0 } },
            { 2, { 0, 5 } },
            { 5, { 0, 2 } },
        };
        mood.slashBassRules = {
            { 0, { { 5, 0.3f } } },
            { 2, { { 0, 0.35f } } },
        };
        // Cadence roots are not bound by selectableDegrees. Root 7 belongs to degree 4, which is
        // left out above and so has no qualities of its own.
        mood.cadencePatterns = {
            { { 7, "9" }, { 5, "9" } },
        };
        return mood;
    }

    AmbientMoodProfile makeSands()
    {
        AmbientMoodProfile mood;
        mood.name = "Sands";
        mood.description = "Think ancient ruins: Egyptian pentatonic, suspended drones, sun-baked mystery.";
        mood.scaleName = "Egyptian";
        mood.scaleIntervals = { 0, 2, 5, 7, 10 };
        mood.chordLengths = { "4", "2", "4", "2" };
        mood.voicingIndex = 4;
        mood.registerOctave = 3;
        mood.tempoMin = 55;
        mood.tempoMax = 80;
        mood.degreeWeights = { 1.0f, 0.7f, 0.9f, 0.6f, 0.8f };
        mood.selectableDegrees = { 0, 2, 3, 4 };
        mood.cadenceMode = 1;
        // Each chord here stays within the scale; for example, 6 on root 10 gives 10, 2, 5 and 7.
        // Degree 1, on root 2, has no row, and its fifth, 9, would fall outside.
        mood.qualitiesByDegree = {
            { 0, { "5", "sus2", "sus4" } },
            { 2, { "5", "sus4", "sus2" } },
            { 3, { "5", "sus4", "m" } },
            { 4, { "5", "6", "add9" } },
        };
        mood.degreeTemplates = {
            { 0, 4, 2 },
            { 0, 2, 3, 2 },
            { 0, 4, 3 },
            { 0, 2, 4 },
        };
        mood.degreeTransitions = {
            { 0, { 4, 2, 3 } },
            { 2, { 0, 4 } },
            { 3, { 0, 2 } },
            { 4, { 0, 2 } },
        };
        mood.slashBassRules = {
            { 2, { { 0, 0.45f } } },
            { 3, { { 0, 0.35f } } },
            { 4, { { 0, 0.4f } } },
        };
        // In each pair the number is the root and the string the quality, so the middle chord is 8
        // with its fifth, 3. Those are the only two notes of the pattern that are foreign to the
        // scale.
        mood.cadencePatterns = {
            { { 10, "5" }, { 8, "5" }, { 7, "sus4" } },
        };
        return mood;
    }

    AmbientMoodProfile makeVelvet()
    {
        AmbientMoodProfile mood;
        mood.name = "Velvet";
        mood.description = "Think 90s deep house: filtered pads, glossy melodic minor, warm club haze.";
        mood.scaleName = "Melodic Min.";
        mood.scaleIntervals = { 0, 2, 3, 5, 7, 9, 11 };
        // The short chords, a mean of 1.5, match Tribal's list.
        mood.chordLengths = { "1", "2", "1", "2" };
        mood.voicingIndex = 6;
        mood.registerOctave = 3;
        mood.tempoMin = 118;
        mood.tempoMax = 128;
        mood.degreeWeights = { 1.0f, 0.5f, 0.4f, 0.9f, 0.8f, 0.3f, 0.2f };
        mood.cadenceMode = 2;
        // The raised fifth on degree 2 follows from the scale: maj7#5 on root 3 gives 3, 7, 11 and
        // 2, while a plain maj7 would need 10, which is missing here.
        mood.qualitiesByDegree = {
            { 0, { "mM7", "m(maj9)", "m(add9)" } },
            { 1, { "7sus4", "9sus4", "m7" } },
            { 2, { "maj7#5", "maj9#5", "maj13(#5)" } },
            { 3, { "7", "9", "13" } },
            { 4, { "7", "9" } },
            { 5, { "m7b5", "m9b5" } },
            { 6, { "m7b5", "m9b5", "7alt" } },
        };
        mood.degreeTemplates = {
            { 0, 3, 4 },
            { 0, 2, 3, 4 },
            { 0, 3, 1, 4 },
        };
        mood.degreeTransitions = {
            { 0, { 3, 4, 1 } },
            { 1, { 3, 0 } },
            { 2, { 0, 5 } },
            { 3, { 4, 0 } },
            { 4, { 0, 3 } },
            { 5, { 0, 3 } },
            { 6, { 0, 3 } },
        };
        mood.slashBassRules = {
            { 2, { { 0, 0.25f } } },
            { 3, { { 0, 0.4f } } },
            { 4, { { 3, 0.3f } } },
        };
        // The 9 on root 5 is a chord degree 3 also offers, and it stays in the scale. The 13 on
        // root 10 then brings in 10 and 8 from outside.
        mood.cadencePatterns = {
            { { 5, "9" }, { 10, "13" } },
        };
        return mood;
    }

    AmbientMoodProfile makeNoir()
    {
        AmbientMoodProfile mood;
        mood.name = "Noir";
        mood.description = "Think Corvastine noir: chromatic lounge tension, slow rain, dreamlike menace.";
        mood.scaleName = "Lydian Dom.";
        // These are the notes of Velvet's scale counted from its degree 3: 5, 7, 9, 11, 0, 2 and 3
        // less 5 give 0, 2, 4, 6, 7, 9 and 10. That is why the maj7#5 family moves from degree 2
        // there to degree 6 here.
        mood.scaleIntervals = { 0, 2, 4, 6, 7, 9, 10 };
        mood.chordLengths = { "4", "8", "4", "8" };
        mood.voicingIndex = 5;
        mood.registerOctave = 3;
        mood.tempoMin = 50;
        mood.tempoMax = 70;
        mood.degreeWeights = { 1.0f, 0.5f, 0.3f, 0.2f, 0.8f, 0.7f, 0.9f };
        mood.cadenceMode = 3;
        mood.qualitiesByDegree = {
            { 0, { "7#11", "9#11", "13" } },
            { 1, { "9", "7", "7sus4" } },
            { 2, { "m7b5", "m9b5" } },
            { 3, { "m7b5", "m9b5", "7alt" } },
            { 4, { "m(maj9)", "m(maj7)", "m9" } },
            { 5, { "m7", "m9", "m11" } },
            { 6, { "maj7#5", "maj9#5", "maj13(#5)" } },
        };
        // Degrees 2 and 3 are in no template, but with no selectableDegrees list in this mood they
        // remain open to the walk, at the low weights 0.3 and 0.2.
        mood.degreeTemplates = {
            { 0, 4, 6 },
            { 0, 1, 4 },
            { 0, 6, 5, 4 },
        };
        mood.degreeTransitions = {
            { 0, { 6, 5, 4 } },
            { 1, { 4, 0 } },
            { 2, { 5, 0 } },
            { 3, { 0, 4 } },
            { 4, { 0, 6 } },
            { 5, { 4, 6, 0 } },
            { 6, { 0, 5 } },
        };
        mood.slashBassRules = {
            { 4, { { 0, 0.35f } } },
            { 5, { { 4, 0.3f } } },
            { 6, { { 5, 0.3f } } },
        };
        mood.cadencePatterns = {
            { { 5, "m9" }, { 10, "13" } },
        };
        return mood;
    }

    AmbientMoodProfile makeRust()
    {
        AmbientMoodProfile mood;
        mood.name = "Rust";
        mood.description = "Think cyberpunk decay: industrial Locrian grind, corroded beauty, unstable resolve.";
        mood.scaleName = "Locrian";
        mood.scaleIntervals = { 0, 1, 3, 5, 6, 8, 10 };
        mood.chordLengths = { "4", "8", "4", "8" };
        mood.voicingIndex = 5;
        mood.registerOctave = 2;
        mood.tempoMin = 55;
        mood.tempoMax = 80;
        mood.degreeWeights = { 1.0f, 0.8f, 0.5f, 0.6f, 0.4f, 0.7f, 0.5f };
        mood.cadenceMode = 1;
        // The tonic chords have a lowered fifth because the scale has 6 and no 7. On degree 4 the
        // #11 matters in the same way: over root 6 it is 0, a scale note, where a natural eleventh
        // would be 11.
        mood.qualitiesByDegree = {
            { 0, { "m7b5", "dim" } },
            { 1, { "maj7", "maj9" } },
            { 2, { "m7", "m9" } },
            { 3, { "m7", "m", "sus4" } },
            { 4, { "maj13(#11)", "maj9(#11)", "maj7(#11)" } },
            { 5, { "6", "13", "9" } },
            { 6, { "m7", "m9" } },
        };
        mood.degreeTemplates = {
            { 0, 1, 3 },
            { 0, 4, 1 },
            { 0, 2, 3, 1 },
        };
        mood.degreeTransitions = {
            { 0, { 1, 5, 3 } },
            { 1, { 0, 5 } },
            { 2, { 0, 1 } },
            { 3, { 0, 5 } },
            { 4, { 0, 1 } },
            { 5, { 0, 1, 3 } },
            { 6, { 0, 1 } },
        };
        // These weights reach 0.55, the largest slash weight in the built-in moods. Each rule
        // remains a candidate that the bass-line planner may pass over.
        mood.slashBassRules = {
            { 1, { { 0, 0.5f } } },
            { 3, { { 0, 0.55f } } },
            { 4, { { 0, 0.5f } } },
            { 5, { { 2, 0.35f } } },
        };
        return mood;
    }

    AmbientMoodProfile makeGlass()
    {
        AmbientMoodProfile mood;
        mood.name = "Glass";
        mood.description = "Think Maritol refractions: crystalline whole-tone drift, delicate unresolved sparkle.";
        mood.scaleName = "Whole Tone";
        mood.scaleIntervals = { 0, 2, 4, 6, 8, 10 };
        mood.chordLengths = { "8", "4", "8", "4" };
        mood.voicingIndex = 5;
        mood.registerOctave = 4;
        mood.tempoMin = 55;
        mood.tempoMax = 75;
        mood.degreeWeights = { 1.0f, 0.8f, 0.9f, 0.8f, 0.9f, 0.8f };
        mood.cadenceMode = 2;
        // The scale is the six even semitones. 7#5 uses 0, 4, 8 and 10 above its root and 9#5 adds
        // 2, so both fit on each degree without a foreign note.
        mood.qualitiesByDegree = {
            { 0, { "7#5", "9#5" } },
            { 1, { "7#5", "9#5" } },
            { 2, { "9#5", "7#5" } },
            { 3, { "7#5", "9#5" } },
            { 4, { "9#5", "7#5" } },
            { 5, { "7#5", "9#5" } },
        };
        mood.degreeTemplates = {
            { 0, 2, 4, 2 },
            { 0, 1, 3, 5 },
            { 0, 4, 3, 1 },
        };
        // Degree 0 prefers its neighbours 1 and 5, a whole tone up and down. The 7#5 chords on 0
        // and 1 are 0, 4, 8, 10 and 2, 6, 10, 0, so sharedFraction gives them 2 / 4.
        mood.degreeTransitions = {
            { 0, { 1, 5, 2 } },
            { 1, { 2, 0 } },
            { 2, { 3, 1 } },
            { 3, { 4, 2 } },
            { 4, { 5, 0 } },
            { 5, { 0, 4 } },
        };
        mood.slashBassRules = {
            { 1, { { 5, 0.3f } } },
            { 3, { { 0, 0.35f } } },
            { 4, { { 1, 0.25f } } },
        };
        return mood;
    }

    AmbientMoodProfile makeEmber()
    {
        AmbientMoodProfile mood;
        mood.name = "Ember";
        mood.description = "Think gothic romance: Hungarian minor fire, dramatic augmented intervals, smoldering tension.";
        mood.scaleName = "Hungarian Min.";
        mood.scaleIntervals = { 0, 2, 3, 6, 7, 8, 11 };
        mood.chordLengths = { "4", "4", "2", "8" };
        mood.voicingIndex = 2;
        mood.registerOctave = 3;
        mood.tempoMin = 65;
        mood.tempoMax = 90;
        mood.degreeWeights = { 1.0f, 0.4f, 0.5f, 0.3f, 0.9f, 0.7f, 0.6f };
        // Degrees 1 and 3 are left out; over roots 2 and 6 the fifths would be 9 and 1, both
        // foreign to the scale. Their slots in degreeWeights must stay to keep the later weights
        // in place.
        mood.selectableDegrees = { 0, 2, 4, 5, 6 };
        mood.cadenceMode = 3;
        // Degree 5, on root 8, can be major or minor because 0 and 11 are both scale notes: maj7
        // gives 8, 0, 3 and 7, and m7 gives 8, 11, 3 and 6.
        mood.qualitiesByDegree = {
            { 0, { "mM7", "m(maj9)", "m(add9)" } },
            { 2, { "maj7#5", "maj9#5" } },
            { 4, { "maj7#5", "maj7", "maj9#5" } },
            { 5, { "maj7", "7#11", "m7" } },
            { 6, { "m(maj7)", "m(maj9)", "7#11" } },
        };
        mood.degreeTemplates = {
            { 0, 4, 5 },
            { 0, 2, 5, 4 },
            { 0, 6, 4 },
            { 0, 5, 2, 4 },
        };
        mood.degreeTransitions = {
            { 0, { 4, 5, 6 } },
            { 2, { 5, 0 } },
            { 4, { 0, 5 } },
            { 5, { 4, 2 } },
            { 6, { 0, 4 } },
        };
        mood.slashBassRules = {
            { 4, { { 0, 0.4f } } },
            { 5, { { 4, 0.3f } } },
            { 6, { { 0, 0.35f } } },
        };
        // The closing 7 on root 7 gives 7, 11, 2 and 5. Only the 5 is foreign, since this scale
        // already has the 11 that leads up to the tonic.
        mood.cadencePatterns = {
            { { 8, "maj7" }, { 7, "7" } },
        };
        return mood;
    }
}

// Writes one entry per mood and leaves other keys alone, so a second call restores the built-in
// records. A new mood exists only once its function is in the list below. Its name must also match
// a row in arrangementFor's table: renaming Space here alone would take it from Strict bass at
// octave -1 to the neutral row, Balanced at octave 0.
void AmbientGenerator::initializeMoodProfiles()
{
    // Built in this order; the map then iterates by name.
    for (auto* makeMood : { makeSpace, makeForest, makeWater, makeDesert, makeNight, makeAurora, makeTribal, makeMeadow, makeFog, makeSmoke, makeSands, makeVelvet, makeNoir, makeRust, makeGlass, makeEmber })
    {
        auto mood = makeMood();
        // Copied before the record is moved, so the key does not depend on a moved-from object.
        const auto name = mood.name;
        // Assigning through the key replaces an existing entry, so if two moods shared a name, the
        // later one in the list would win.
        profiles[name] = std::move (mood);
    }
}
