/*
 * Reads files through one open descriptor from check to last byte, and writes them through the
 * owner-only functions. RegularFileReader keeps the descriptor of a regular file only and
 * remembers the size seen at opening; the read functions size their buffers from it and allow for
 * a file that changes meanwhile. regularFileKey just asks for the path's status and opens nothing.
 */
#include "SharedFiles.h"

#include "OwnerOnlyFiles.h"
#include "Utf8Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SharedFiles
{
    namespace
    {
        /** Opens for reading without blocking on a FIFO and hands back the descriptor of a
            regular file only.
        */
        class RegularFileReader
        {
        public:
            explicit RegularFileReader (const juce::File& file)
                : descriptor (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
            {
                // Asks the open descriptor, not the path, so the file checked is the file read
                // even if another takes its name in between. A link is followed, and what it
                // points at must be a regular file.
                if (descriptor >= 0 && (::fstat (descriptor, &info) != 0 || ! S_ISREG (info.st_mode)))
                {
                    ::close (descriptor);
                    descriptor = -1;
                }
            }

            ~RegularFileReader()
            {
                if (descriptor >= 0)
                    ::close (descriptor);
            }

            bool isOpen() const noexcept { return descriptor >= 0; }
            juce::int64 size() const noexcept { return (juce::int64) info.st_size; }

            /** Reads up to count bytes from offset; false on an error. */
            bool readAt (juce::int64 offset, void* destination, size_t count, size_t& got) const
            {
                got = 0;

                // pread may give fewer bytes than asked or be interrupted by a signal, so it is
                // repeated. An early end of file is no error: got then stays below count.
                while (got < count)
                {
                    const auto n = ::pread (descriptor, static_cast<char*> (destination) + got, count - got, (off_t) (offset + (juce::int64) got));

                    if (n < 0 && errno == EINTR)
                        continue;

                    if (n < 0)
                        return false;

                    if (n == 0)
                        break;

                    got += (size_t) n;
                }

                return true;
            }

        private:
            int descriptor = -1;
            struct stat info {};

            JUCE_DECLARE_NON_COPYABLE (RegularFileReader)
        };
    }

    std::optional<FileKey> regularFileKey (const juce::File& file)
    {
        struct stat info {};

        if (::stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
            return std::nullopt;

        // Seconds and nanoseconds joined into one count; 64 bits hold it until the year 2262.
        return FileKey { (juce::int64) info.st_mtim.tv_sec * 1000000000 + (juce::int64) info.st_mtim.tv_nsec, (juce::int64) info.st_size };
    }

    std::optional<juce::MemoryBlock> readRegularFile (const juce::File& file, juce::int64 maxBytes)
    {
        const RegularFileReader reader (file);

        if (! reader.isOpen() || reader.size() > maxBytes)
            return std::nullopt;

        // The size at opening caps the read, so a file that grows meanwhile still stays within
        // maxBytes.
        juce::MemoryBlock bytes ((size_t) reader.size());
        size_t got = 0;

        if (! reader.readAt (0, bytes.getData(), bytes.getSize(), got))
            return std::nullopt;

        // Drops the unfilled tail when the file shrank after it was opened.
        bytes.setSize (got);
        return bytes;
    }

    std::optional<juce::String> readRegularTextFile (const juce::File& file, juce::int64 maxBytes)
    {
        const auto bytes = readRegularFile (file, maxBytes);

        if (! bytes.has_value())
            return std::nullopt;

        return varnik::utf8::textFromBytes (bytes->getData(), bytes->getSize());
    }

    std::optional<FileEnds> readRegularFileEnds (const juce::File& file, size_t count)
    {
        const RegularFileReader reader (file);

        if (! reader.isOpen())
            return std::nullopt;

        FileEnds ends;
        ends.size = reader.size();
        ends.head.setSize (juce::jmin (count, (size_t) juce::jmax<juce::int64> (0, ends.size)));
        size_t got = 0;

        if (! reader.readAt (0, ends.head.getData(), ends.head.getSize(), got))
            return std::nullopt;

        ends.head.setSize (got);

        // An empty file keeps lastByte at 0. In a file that shrank since opening the byte may be
        // gone, and then there is no result at all.
        if (ends.size > 0 && (! reader.readAt (ends.size - 1, &ends.lastByte, 1, got) || got != 1))
            return std::nullopt;

        return ends;
    }

    bool replaceWithText (const juce::File& target, const juce::String& text)
    {
        // The folder comes first, since the temporary file is made inside it. A folder that exists
        // already is set to 0700 as well.
        return varnik::createOwnerOnlyFolder (target.getParentDirectory())
            && varnik::replaceOwnerOnlyFile (target, text) == varnik::OwnerOnlyReplace::replaced;
    }
}
