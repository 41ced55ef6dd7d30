#pragma once

/** The sync role of a plug-in instance; also the value of the host parameter syncMode. */
namespace InstanceSync
{
    enum class Mode : int
    {
        off = 0,
        leader = 1,
        follower = 2
    };
}
