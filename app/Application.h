// What the program sets up once its application object exists: its name, Qt's own texts in
// Russian (file dialogs, message-box buttons), numbers with the decimal point.
#pragma once

class QApplication;

namespace travik {

void SetUpApplication(QApplication& app);

}  // namespace travik
