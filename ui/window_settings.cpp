// The main window's own settings ("Common parameters"), the interface-language choice and the help.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QUrl>

#include "support/ini_file.h"
#include "support/languages.h"
#include "support/paths.h"
#include "support/user_number_format.h"
#include "translation/source_file_layout.h"
#include "ui/conversion_side_tab.h"
#include "ui/helmert_tab.h"
#include "ui/main_window.h"
#include "ui/texts.h"
#include "ui/ui_text.h"
#include "ui/window_codes.h"

namespace pelorin {
namespace {
const char* const kCommon = "Common parameters";
}  // namespace

void TfPelorin::LoadWindowSettings() {
  {
    DecimalSeparatorScope guard('.');
    TIniFile ini;
    ini.Load(ININame);
    // Left and Top are the client area's corner, saved and restored alike: a frame's corner saved
    // and a client's restored would move the window up by the title bar at every start. A
    // position off every screen (a monitor was removed) is brought back when the window is
    // fitted to its screen.
    setGeometry(QRect(QPoint(static_cast<int>(ini.ReadInteger(kCommon, "Left", 100)),
                             static_cast<int>(ini.ReadInteger(kCommon, "Top", 100))),
                      size()));
    if (ini.ReadBool(kCommon, "Source", false)) src_->SetFileMode(true);
    src_->SetFileName(Q(ini.ReadString(kCommon, "sFileName", "")));
    dst_->SetAccuracyColumn(ini.ReadBool(kCommon, "AccuracyColumn", false));
    const int64_t language = ini.ReadInteger(kCommon, "Language", 0);
    Language = IsLanguageChoice(language) ? static_cast<int>(language) : langAutomatic;
    helmertTab_->LoadSettings(ini);
  }
  gpTrans->LoadFromINIFile(ININame);
  src_->SetFileLayout(LoadSourceFileLayout(ININame));
  if (!src_->FileMode()) src_->SetFileMode(false);
  src_->UpdateModeControls();
}

void TfPelorin::SaveWindowSettings() {
  {
    DecimalSeparatorScope guard('.');
    TIniFile ini;
    ini.Load(ININame);
    ini.WriteInteger(kCommon, "Left", geometry().x());
    ini.WriteInteger(kCommon, "Top", geometry().y());
    ini.WriteBool(kCommon, "Source", src_->FileMode());
    ini.WriteString(kCommon, "sFileName", S(src_->FileName()));
    ini.WriteBool(kCommon, "AccuracyColumn", dst_->AccuracyColumn());
    ini.WriteInteger(kCommon, "Language", Language);
    helmertTab_->SaveSettings(ini);
    ini.Save();  // a settings file that cannot be written is dropped silently
  }
  gpTrans->SaveToINIFile(ININame);
  SaveSourceFileLayout(ININame, src_->FileLayout());
}

// Settles the language state from the saved choice; from here on it does not change in this run.
void TfPelorin::ApplyLanguageChoice() {
  TLanguageState& st = LanguageState();
  st.RussianInterface = DetectRussian();  // no system menu to look at on this desktop
  if (!IsLanguageChoice(Language)) Language = langAutomatic;
  auto useDictionary = [&st] {
    st.LanguageIndex = 4;
    st.RussianInterface = st.LanguageFileMode == 2;
  };
  switch (Language) {
    case langEnglish: st.RussianInterface = false; break;
    case langRussian: st.RussianInterface = true; break;
    case langSpanish:  // Spanish variants are never shown: English, saved as Automatic
      st.RussianInterface = false;
      Language = langAutomatic;
      break;
    case langUkrainian:
      st.RussianInterface = false;
      if (st.dictionaryLoaded) {
        useDictionary();
        break;
      }
      st.RussianInterface = true;  // Russian stands in until the language file arrives
      {
        const std::string languageFile = JoinPath(ProgramFolder(), "pelorin.lng");
        if (FetchMissingFile(languageFile, TFetchSource::Download, downloadSettings_)) {
          LoadLanguageFile(languageFile);
          if (st.dictionaryLoaded) useDictionary();
        }
      }
      break;
    default:
      // Automatic on a Ukrainian desktop: Ukrainian when its language file ships beside the
      // program (nothing is fetched for it), else the Russian interface the detection chose.
      if (st.UkrainianUser && st.dictionaryLoaded) useDictionary();
      break;
  }
}

void TfPelorin::ShowHelp() {
  QString help = helpFile_;
  // An installed program keeps its help in the shared documentation folder.
  if (!QFileInfo::exists(help)) {
    const QString installed = Q(JoinPath(ProgramFolder(), "../share/doc/pelorin/Pelorin.html"));
    if (QFileInfo::exists(installed)) help = installed;
  }
  if (!QFileInfo::exists(help)) {
    ShowComposed(Tr(texts::kFilePrefix) + help + Tr(texts::kNotFound));
    return;
  }
  // Without a browser the page's path lets the user open it by hand.
  const QString page = QFileInfo(help).absoluteFilePath();
  const QUrl url = QUrl::fromLocalFile(page);
  if (!(openUrl_ ? openUrl_(url) : QDesktopServices::openUrl(url)))
    ShowComposed(Tr("The help could not be opened. Open this page in a browser: ~Не удалось открыть справку. "
                    "Откройте эту страницу в браузере: ~~Не вдалося відкрити довідку. Відкрийте цю сторінку в "
                    "браузері: ") +
                 QDir::toNativeSeparators(page));
}

}  // namespace pelorin
