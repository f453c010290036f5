// SPDX-License-Identifier: MIT
#pragma once
// Shows a picture at its natural size from the top-left corner, clipped to the
// control; never stretched or centred. It raises no event.
#include <string>

#include "controls/base/control.h"

class TImage : public TControl {
public:
    explicit TImage(TWinControl* parent);
    // The picture is read when the image is first painted.
    void SetPictureResource(const std::string& path);
};
