/*
 * Takes the mode-bypassing capabilities from the calling thread and gives them back on
 * destruction, which must therefore happen on the same thread.
 */
#include "FileAccess.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The capabilities that bypass file modes for their holder.
constexpr unsigned kBypass = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

bool readCaps(__user_cap_header_struct& head, __user_cap_data_struct (&data)[2])
{
    head = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &head, data) == 0;
}

} // namespace

OwnerPermissionsOnly::OwnerPermissionsOnly()
{
    __user_cap_header_struct head;
    __user_cap_data_struct data[2];
    if (!readCaps(head, data) || (data[0].effective & kBypass) == 0)
        return;
    effective_[0] = data[0].effective;
    effective_[1] = data[1].effective;
    // Only the effective set loses the bits; the permitted set keeps them, which lets the
    // destructor raise them again.
    data[0].effective &= ~kBypass;
    dropped_ = syscall(SYS_capset, &head, data) == 0;
}

OwnerPermissionsOnly::~OwnerPermissionsOnly()
{
    if (!dropped_)
        return;
    __user_cap_header_struct head;
    __user_cap_data_struct data[2];
    // capset writes all sets at once, so the current ones are read first and only the effective
    // words change.
    if (!readCaps(head, data))
        return;
    data[0].effective = effective_[0];
    data[1].effective = effective_[1];
    syscall(SYS_capset, &head, data);
}

} // namespace testsupport
