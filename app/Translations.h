#pragma once
// The program speaks the system's language where it has a translation for it, and English
// otherwise; Qt's own dialogs follow the same language through Qt's translations.

#include <QStringList>

// Where a built or an installed program keeps its translations, nearest first.
QStringList TranslationFolders();

// Installs the program's translation for the system's language from the first of folders
// that has one, and then Qt's. A language without a translation, or a missing file, is
// English, and no fault. Needs the application object; call it before any window exists.
void InstallTranslations(const QStringList& folders = TranslationFolders());
