#include "OwnerOnlyFiles.h"

#include "Utf8Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnik
{
    namespace
    {
        bool writeAll (int descriptor, const char* data, size_t size)
        {
            while (size > 0)
            {
                const auto n = ::write (descriptor, data, size);

                if (n < 0 && errno == EINTR)
                    continue;

                if (n <= 0)
                    return false;

                data += n;
                size -= (size_t) n;
            }

            return true;
        }

        bool removeKeepingErrno (const juce::String& path)
        {
            const auto error = errno;
            ::unlink (path.toRawUTF8());
            errno = error;
            return false;
        }

        /** Creates, fills and closes the temporary file; on any failure it is gone again. */
        bool stage (const juce::String& path, const void* data, size_t size)
        {
            // O_EXCL refuses anything already there, a link included, so the content only ever
            // goes into the new file; the umask may narrow 0600, so fchmod sets it exactly.
            const auto descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);

            if (descriptor < 0)
                return false;

            const auto written = ::fchmod (descriptor, 0600) == 0
                              && writeAll (descriptor, static_cast<const char*> (data), size);

            if (::close (descriptor) == 0 && written)
                return true;

            return removeKeepingErrno (path);
        }
    }

    bool restrictFolderToOwner (const juce::File& folder)
    {
        return ::chmod (folder.getFullPathName().toRawUTF8(), 0700) == 0;
    }

    bool restrictFileToOwner (const juce::File& file)
    {
        return ::chmod (file.getFullPathName().toRawUTF8(), 0600) == 0;
    }

    bool createOwnerOnlyFolder (const juce::File& folder)
    {
        if (! folder.isDirectory() && ! folder.createDirectory())
            return false;

        return restrictFolderToOwner (folder);
    }

    juce::File createOwnerOnlyFolderLevels (const juce::File& base, const juce::StringArray& levels)
    {
        auto descriptor = ::open (base.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        auto folder = base;

        for (const auto& level : levels)
        {
            if (descriptor < 0)
                break;

            // One plain name per level: a separator or a dot name would step elsewhere.
            const auto plain = level.isNotEmpty() && level != "." && level != ".." && ! level.containsChar ('/');
            auto next = -1;

            if (plain && (::mkdirat (descriptor, level.toRawUTF8(), 0700) == 0 || errno == EEXIST))
                next = ::openat (descriptor, level.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);

            ::close (descriptor);
            descriptor = -1;

            struct stat status {};

            if (next < 0)
                break;

            if (::fstat (next, &status) != 0 || ! S_ISDIR (status.st_mode) || status.st_uid != ::geteuid()
                || ::fchmod (next, 0700) != 0)
            {
                ::close (next);
                break;
            }

            descriptor = next;
            folder = folder.getChildFile (level);
        }

        if (descriptor < 0)
            return {};

        ::close (descriptor);
        return folder;
    }

    bool isOwnRealFolder (const juce::File& folder)
    {
        struct stat status {};
        return ::lstat (folder.getFullPathName().toRawUTF8(), &status) == 0 && S_ISDIR (status.st_mode)
            && status.st_uid == ::geteuid();
    }

    OwnerOnlyReplace replaceOwnerOnlyFile (const juce::File& target, const juce::String& text)
    {
        return replaceOwnerOnlyFile (target, juce::MemoryBlock (text.toRawUTF8(), utf8::byteCount (text)));
    }

    OwnerOnlyReplace replaceOwnerOnlyFile (const juce::File& target, const juce::MemoryBlock& bytes)
    {
        // Hidden and not ending in the target's extension, so nobody listing the folder's
        // files picks up a half-written one.
        const auto path = target.getSiblingFile ("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp").getFullPathName();

        if (! stage (path, bytes.getData(), bytes.getSize()))
            return OwnerOnlyReplace::notStaged;

        // rename(2) swaps the file in one step and replaces a link itself, never what it points at.
        if (::rename (path.toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        {
            removeKeepingErrno (path);
            return OwnerOnlyReplace::notPublished;
        }

        return OwnerOnlyReplace::replaced;
    }
}
