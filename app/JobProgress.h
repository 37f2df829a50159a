// The window while a print or an export runs in its child process: a progress window over
// it with "Отмена", the window drawing itself meanwhile and taking no other command.
#pragma once

#include <QProgressDialog>
#include <functional>

#include "platform/ChildJob.h"

namespace travik {

class JobProgress {
public:
    JobProgress(QWidget* parent, const QString& label);
    // For RunChildJob: waits in the window's event loop; false once "Отмена" is pressed.
    JobWait Wait();
    std::function<void(double)> Progress();

private:
    QProgressDialog dialog_;
};

}  // namespace travik
