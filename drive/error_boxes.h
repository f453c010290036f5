// SPDX-License-Identifier: MIT
#pragma once
// Captures the real error boxes an action shows, closing each as it appears.
#include <functional>
#include <string>
#include <vector>

struct SeenErrorBox {
    std::string caption;
    std::string text;
    bool errorIcon = false;
    int buttonCount = 0;
    bool okButton = false;
};

class QMessageBox;

// inspect, when given, sees each box while it is up, before it is closed.
std::vector<SeenErrorBox> CaptureErrorBoxes(const std::function<void()>& action,
                                            const std::function<void(QMessageBox&)>& inspect = {});
