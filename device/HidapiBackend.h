// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "HidBackend.h"

// HidBackend over the system's hidapi (hidraw flavour).
class HidapiBackend final : public HidBackend {
public:
    // Construction initialises hidapi and destruction calls hid_exit; copies are deleted so that
    // each happens once per object.
    HidapiBackend();
    ~HidapiBackend() override;
    HidapiBackend(const HidapiBackend &) = delete;
    HidapiBackend &operator=(const HidapiBackend &) = delete;

    std::vector<HidInterfaceInfo> enumerate(unsigned short vendorId, unsigned short productId) override;
    // Empty pointer when hidapi cannot open the path.
    std::unique_ptr<HidDevice> openPath(const std::string &path) override;
    bool permitted(const std::string &path) const override;
};
