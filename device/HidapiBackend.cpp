// SPDX-License-Identifier: GPL-2.0-or-later
#include "HidapiBackend.h"

#include <hidapi/hidapi.h>

#include <cerrno>
#include <unistd.h>

namespace {

// Owns one open hidapi handle and closes it when destroyed; copying is deleted so that no handle
// is ever closed twice.
class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device *handle) : m_handle(handle) {}
    ~HidapiDevice() override { hid_close(m_handle); }
    HidapiDevice(const HidapiDevice &) = delete;
    HidapiDevice &operator=(const HidapiDevice &) = delete;

    // Each call passes hidapi's own result through unchanged: -1 on failure, otherwise a byte
    // count. For read() in non-blocking mode, 0 means no report was waiting.
    int setNonblocking(bool nonblocking) override { return hid_set_nonblocking(m_handle, nonblocking ? 1 : 0); }
    int sendFeatureReport(const unsigned char *data, std::size_t length) override
    {
        return hid_send_feature_report(m_handle, data, length);
    }
    int getFeatureReport(unsigned char *data, std::size_t length) override
    {
        return hid_get_feature_report(m_handle, data, length);
    }
    int write(const unsigned char *data, std::size_t length) override { return hid_write(m_handle, data, length); }
    int read(unsigned char *data, std::size_t length) override { return hid_read(m_handle, data, length); }
    int readTimeout(unsigned char *data, std::size_t length, int milliseconds) override
    {
        return hid_read_timeout(m_handle, data, length, milliseconds);
    }

private:
    hid_device *m_handle;
};

} // namespace

// hidapi is set up per backend and shut down in the destructor, so each device opened through this
// backend should be destroyed before it, as their destructors call hid_close.
HidapiBackend::HidapiBackend() { hid_init(); }

HidapiBackend::~HidapiBackend() { hid_exit(); }

std::vector<HidInterfaceInfo> HidapiBackend::enumerate(unsigned short vendorId, unsigned short productId)
{
    std::vector<HidInterfaceInfo> found;
    // hid_enumerate returns null when nothing matches, and the loop then adds nothing. A node
    // without a path is stored with an empty string. The list is freed only after every field has
    // been copied out, since the strings point into it.
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *node = list; node; node = node->next)
        found.push_back({node->path ? node->path : "", node->usage_page, node->usage});
    hid_free_enumeration(list);
    return found;
}

std::unique_ptr<HidDevice> HidapiBackend::openPath(const std::string &path)
{
    hid_device *handle = hid_open_path(path.c_str());
    // An empty pointer tells the caller the path could not be opened.
    if (!handle)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle);
}

bool HidapiBackend::permitted(const std::string &path) const
{
    // Returns false only when access fails with EACCES. Any other failure, such as a path that has
    // vanished, counts as permitted, so the later open is the step that reports it.
    return ::access(path.c_str(), R_OK | W_OK) == 0 || errno != EACCES;
}
