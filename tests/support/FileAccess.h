#pragma once
// File permissions as an ordinary user meets them. The suite may run as root,
// whose capabilities read and write any file whatever its mode: while an
// OwnerPermissionsOnly lives, the calling thread works without them, so an
// unwritable folder or a read-only file refuses it as it refuses its owner.
namespace testsupport {

class OwnerPermissionsOnly {
public:
    OwnerPermissionsOnly();
    ~OwnerPermissionsOnly();
    OwnerPermissionsOnly(const OwnerPermissionsOnly&) = delete;
    OwnerPermissionsOnly& operator=(const OwnerPermissionsOnly&) = delete;

private:
    bool dropped_ = false;
    unsigned effective_[2] = {0, 0};
};

} // namespace testsupport
