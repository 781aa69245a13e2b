// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

// The one seam between the program and the HID library: just the calls the
// transport needs. A handle is closed by destroying it.

struct HidInterfaceInfo {
    std::string path;
    unsigned short usagePage = 0;
    unsigned short usage = 0;
};

class HidDevice {
public:
    virtual ~HidDevice() = default;
    virtual int setNonblocking(bool nonblocking) = 0;
    virtual int sendFeatureReport(const unsigned char *data, std::size_t length) = 0;
    virtual int getFeatureReport(unsigned char *data, std::size_t length) = 0;
    virtual int write(const unsigned char *data, std::size_t length) = 0;
    virtual int read(unsigned char *data, std::size_t length) = 0;
    virtual int readTimeout(unsigned char *data, std::size_t length, int milliseconds) = 0;
};

class HidBackend {
public:
    virtual ~HidBackend() = default;
    virtual std::vector<HidInterfaceInfo> enumerate(unsigned short vendorId, unsigned short productId) = 0;
    virtual std::unique_ptr<HidDevice> openPath(const std::string &path) = 0;
    // False when a path that failed to open exists but this user may not
    // open it (a missing udev rule), as opposed to a device that went away.
    virtual bool permitted(const std::string &path) const = 0;
};
