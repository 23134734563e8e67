#pragma once
// The application object: holds what every window shares and routes every
// internal error, message box and question of the user interface.

#include <QFont>
#include <QObject>
#include <QString>

#include <cstdio>
#include <string>

class QApplication;
class QTimer;
class QWidget;
class tevQHelp;
class tevQPixmap;
class tevqGeometryHints;
struct tev_el_estack;

class tevQApplication : public QObject {
  Q_OBJECT

 public:
  // Creates the Qt application (or joins the one that exists), then removes
  // "-D <text>" and "-x <level>" from the arguments.
  tevQApplication(int &argc, char **argv);
  ~tevQApplication() override;

  // The one instance (the most recently constructed living one), or null.
  static tevQApplication *instance();

  // Removes "-D <text>" and "-x <level>" from argv (keeping the order of the
  // others); an option given last without its value stays. Returns the number
  // of arguments removed.
  static int stripOptions(int &argc, char **argv, std::string *debugString, int *debugLevel);

  // Writes the geometry store, ends the process; a failing status (not 0)
  // shows what the error stack holds first, status 0 only prints it to the
  // standard error stream.
  [[noreturn]] void exit(int status);

  // Error routing.
  void errMessagef(const char *fmt, ...) __attribute__((format(printf, 2, 3)));
  void showErrMessage(tev_el_estack *estack, const char *text);
  int showStdDialog(int kind, const char *text);
  int showAskDialog(const char *button1, const char *button2, const char *button3, int def,
                    const char *text);
  void setEmitErrMessage(bool on) { emitErrMessage_ = on; }
  void setEmitStdDialog(bool on) { emitStdDialog_ = on; }
  void setEmitAskDialog(bool on) { emitAskDialog_ = on; }
  void setBeep(bool on) { beep_ = on; }
  bool beep() const { return beep_; }

  // Handshakes with all dialogs.
  bool closeAllWindowsOk();
  bool dbCommitOk();
  bool preDBCommit();
  void postTerminated();

  // Shared resources.
  void initGeometryHints(const char *name);
  void writeGeometryHints();
  tevqGeometryHints *geometryHints() const { return geometryHints_; }
  bool setLogo(const char *name);
  tevQPixmap *logo() const { return logo_; }
  int initHelp(const char *file);
  tevQHelp *help() const { return help_; }
  void setWhatsThis(QWidget *widget, const QString &key);

  void setName(const char *name);
  const char *appName() const { return appName_.c_str(); }
  void setAppInfo(const char *info) { appInfo_ = info ? info : ""; }
  const char *appInfo() const { return appInfo_.c_str(); }
  void setFkn(int fkn) { fkn_ = fkn; }
  int fkn() const { return fkn_; }
  void setConfigString(const char *uuid) { uuid_ = uuid ? uuid : ""; }
  const char *uuid() const { return uuid_.c_str(); }
  const QFont &defaultFont() const { return fonts_[0]; }
  const QFont &editFont() const { return fonts_[1]; }
  const QFont &fixedFont() const { return fonts_[2]; }
  // The program's own font, the desktop's unless the families were replaced:
  // what the first font is without a display font of the user, and so what
  // an unset display setting stands for.
  const QFont &standardFont() const { return standard_; }
  // The program's texts are drawn letter by letter: a font's ligatures
  // ("Nr." as "№" in Nimbus Sans) would show another word than the text
  // holds. Shaping stays for scripts that need it.
  static void keepLetters(QFont *font);
  // Replaces the families of the three fonts (the edit font takes the family
  // of the first), and their size when one is given; the first becomes the
  // application's font.
  void setFontFamilies(const QString &family, const QString &fixedFamily, int pointSize = 0);
  // The user's display font: the first font, the family, size and stretch of
  // the edit font and the size of the fixed font; windows opened afterwards
  // show it in their fields too.
  void setDisplayFont(const QFont &font);
  const char *debugString() const { return debugString_.c_str(); }
  int debugLevel() const { return debugLevel_; }

  // The error stack of the user interface.
  tev_el_estack *estack() const { return estack_; }
  // Replaces the stack; an owned one is freed by the destructor.
  void setEstack(tev_el_estack *stack, bool owned);

  // Wait cursor while long work runs in the GUI thread; calls nest.
  void setBusy(bool busy);
  bool isBusy() const { return busyDepth_ > 0; }

  QApplication *application() const { return application_; }

 signals:
  void debug(FILE *out);
  void I_terminated();
  void closeAllWindowsOk(bool *dont_close);
  void dbCommitOk(bool *dont_commit);
  void preDBCommit(bool *failure);
  void errMessage(const char *text, struct tev_el_estack *estack);
  void stdDialog(int kind, const char *text);
  void askDialog(int *answer, const char *button1, const char *button2, const char *button3,
                 int def, const char *text);

 private slots:
  void I_processTerminated();

 private:
  void finish();

  QApplication *application_ = nullptr;  // not owned when it existed before us
  bool ownsApplication_ = false;
  tev_el_estack *estack_ = nullptr;
  bool ownsEstack_ = true;
  tevQHelp *help_ = nullptr;                   // owned
  tevQPixmap *logo_ = nullptr;                 // owned
  tevqGeometryHints *geometryHints_ = nullptr;  // owned
  QTimer *terminateTimer_ = nullptr;            // child
  std::string debugString_;
  std::string appName_;
  std::string appInfo_;
  std::string uuid_;
  QFont fonts_[3];
  QFont standard_;
  int debugLevel_ = 0;
  bool beep_ = false;
  bool emitErrMessage_ = false;
  bool emitStdDialog_ = false;
  bool emitAskDialog_ = false;
  int fkn_ = 0;
  int busyDepth_ = 0;
  tevQApplication *previous_ = nullptr;  // instance before this one
};

// Shows a wait cursor for the lifetime of the object.
class tevqBusy {
 public:
  tevqBusy();
  ~tevqBusy();
  tevqBusy(const tevqBusy &) = delete;
  tevqBusy &operator=(const tevqBusy &) = delete;
};
