/*
 * Shows a child job's progress in a modal dialog and turns its cancel button into the job's stop
 * signal. Wait and Progress return callables that capture this object, so it must outlive them.
 */
#include "app/JobProgress.h"

#include <QEventLoop>
#include <QSocketNotifier>
#include <algorithm>

namespace travik {

namespace {
constexpr int kSteps = 1000;
}

JobProgress::JobProgress(QWidget* parent, const QString& label)
    : dialog_(label, QStringLiteral("Отмена"), 0, kSteps, parent) {
    dialog_.setWindowModality(Qt::WindowModal);
    dialog_.setAutoClose(false);
    dialog_.setAutoReset(false);
    dialog_.setMinimumDuration(500);
    dialog_.setValue(0);
}

JobWait JobProgress::Wait() {
    return [this](int fd) {
        // A press made before this wait has already sent its signal, so the loop below would miss
        // it.
        if (dialog_.wasCanceled()) return false;
        QEventLoop loop;
        QSocketNotifier told(fd, QSocketNotifier::Read);
        QObject::connect(&told, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        QObject::connect(&dialog_, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
        // Input goes to the progress window alone; the main window still draws.
        loop.exec();
        return !dialog_.wasCanceled();
    };
}

std::function<void(double)> JobProgress::Progress() {
    return [this](double share) {
        // Full share gives 999, short of the 1000 maximum.
        dialog_.setValue(static_cast<int>(std::clamp(share, 0.0, 1.0) * (kSteps - 1)));
    };
}

}  // namespace travik
