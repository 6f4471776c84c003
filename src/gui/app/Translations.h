#pragma once

class QCoreApplication;

namespace tesmi {

// Qt's own texts — the standard buttons, the file dialogs, the edit menus — in
// Russian, from the translations Qt ships, whatever the system's language.
void InstallQtTranslations(QCoreApplication &app);

} // namespace tesmi
