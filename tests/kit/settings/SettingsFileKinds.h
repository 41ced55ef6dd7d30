#pragma once

#include <juce_core/juce_core.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

/** What other programs (or a careless user) may leave at a settings path, and what the store
    must make of each when this product saves a theme there. */
namespace SettingsFileKinds
{
    enum class Outcome
    {
        untouched,   // reads find no settings, the save fails, the thing stays as it was
        kept,        // read; the save keeps every other member's value
        setAside,    // not JSON: kept as settings.json.unreadable, the file starts over
        startedOver  // empty: the file starts over, nothing to keep
    };

    struct Kind
    {
        const char* name;
        Outcome outcome;
        mode_t type;             // S_IFREG, S_IFIFO, S_IFLNK or S_IFDIR, as lstat tells it
        juce::MemoryBlock bytes; // a regular file's content, as created
        std::function<bool (const juce::File&)> make;

        /** JSON text for the values a kept file must still hold; empty for the other kinds. */
        juce::String readableText;

        bool create (const juce::File& file) const
        {
            return file.getParentDirectory().createDirectory().wasOk() && make (file);
        }

        bool isUnchanged (const juce::File& file) const
        {
            struct stat info {};

            if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
                return false;

            if ((info.st_mode & S_IFMT) != type)
                return false;

            juce::MemoryBlock now;
            return type != S_IFREG || (file.loadFileAsData (now) && now == bytes);
        }
    };

    inline Kind regularFile (const char* name, Outcome outcome, const juce::MemoryBlock& bytes)
    {
        const auto text = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()), (int) bytes.getSize());
        return { name, outcome, S_IFREG, bytes, [bytes] (const juce::File& file) { return file.replaceWithData (bytes.getData(), bytes.getSize()); },
                 outcome == Outcome::kept ? text : juce::String() };
    }

    inline Kind regularFile (const char* name, Outcome outcome, const juce::String& text)
    {
        return regularFile (name, outcome, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    inline Kind notAFile (const char* name, mode_t type, std::function<bool (const juce::File&)> make)
    {
        return { name, Outcome::untouched, type, {}, std::move (make), {} };
    }

    inline std::vector<Kind> allKinds()
    {
        juce::String manyMembers (R"({"ui": {"theme": "dracula"}, "big": {)");

        for (int i = 0; i <= 1024; ++i)
            manyMembers << (i > 0 ? ", " : "") << "\"k" << i << "\": " << i;

        manyMembers << "}}";

        const auto garbage = juce::MemoryBlock ("\xff\xfe{\"ui\": garbage \x01", 18);

        return {
            notAFile ("a FIFO", S_IFIFO, [] (const juce::File& file) { return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0; }),
            notAFile ("a link to /dev/zero", S_IFLNK, [] (const juce::File& file) { return juce::File ("/dev/zero").createSymbolicLink (file, true); }),
            notAFile ("a folder", S_IFDIR, [] (const juce::File& file) { return file.createDirectory().wasOk(); }),
            regularFile ("2 MiB of JSON", Outcome::untouched, R"({"ui": {"theme": "dracula"}, "pad": ")" + juce::String::repeatedString ("x", 2 << 20) + "\"}"),
            regularFile ("more members than the reader takes", Outcome::untouched, manyMembers),
            regularFile ("an integer beyond 64 bits", Outcome::kept,
                         R"({"ui":{"theme":"dracula","themeMode":"light","scale":1.5},"telemetry":{"consent":true,"id":"9f1c"},"stats":{"bytesSent":18446744073709551615}})"),
            regularFile ("numbers beyond a double", Outcome::kept,
                         R"({"ui": {"theme": "dracula", "scale": 1.25}, "stats": {"peak": 1e400, "floor": -1e400, "tiny": 1e-400, "third": 0.30000000000000004}})"),
            regularFile ("a lone surrogate escape", Outcome::kept, R"({"ui": {"theme": "dracula"}, "other": {"name": "\ud83c piano"}})"),
            regularFile ("empty member names", Outcome::kept, R"({"": 0, "ui": {"": "x", "theme": "dracula"}, "stats": {"": 1}})"),
            regularFile ("bytes that are not JSON", Outcome::setAside, garbage),
            regularFile ("an empty file", Outcome::startedOver, juce::String()),
        };
    }

    /** A reader that opened a FIFO without O_NONBLOCK would wait for a writer forever; after a
        grace time far beyond any read, this opens the writing end, which succeeds only while a
        reader holds the FIFO open, and says so: such a fault fails its test instead of hanging
        the run, however slow the machine. */
    class FifoUnblocker
    {
    public:
        explicit FifoUnblocker (const juce::File& fileToWatch) : file (fileToWatch)
        {
            thread = std::thread ([this]
            {
                for (int waited = 0; ! stop; waited += 50)
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (50));

                    if (waited < graceMs)
                        continue;

                    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);

                    if (descriptor < 0)
                        continue;

                    struct stat info {};

                    if (::fstat (descriptor, &info) == 0 && S_ISFIFO (info.st_mode))
                        freedAReader = true;

                    ::close (descriptor);
                }
            });
        }

        ~FifoUnblocker()
        {
            stop = true;
            thread.join();
        }

        /** True once a reader was found waiting on the FIFO: a read that waited on the file. */
        bool hasFreedAReader() const noexcept { return freedAReader.load(); }

    private:
        static constexpr int graceMs = 10000;

        const juce::File file;
        std::atomic<bool> stop { false };
        std::atomic<bool> freedAReader { false };
        std::thread thread;
    };
}
