#pragma once
// Base of every window and of every page of a multi-page window: close and
// commit handshakes, the validate(bool*) protocol, keyboard-navigation rings,
// caption helpers and the database-row tables of the window.

#include <QDialog>
#include <QPointer>

class QKeyEvent;
class tevqDBrowTab;
class tevqGeometryHint;
class tevqKbdNavigateSeq;

class tevQDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxKbdNavSeq = 5;

  explicit tevQDialog(QWidget *parent = nullptr, const char *name = nullptr, bool modal = false,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~tevQDialog() override;

  // Handshake answers; subclasses override them.
  virtual bool closeOk() { return true; }
  virtual bool dbCommitOk() { return true; }
  virtual int preDBCommit() { return 0; }
  // Brings this page to the front of its tab dialog, wizard or tab widget.
  virtual bool showPage();
  virtual bool changesClosed(bool pending, const char *what);

  bool validateFails();
  void setValidateError(bool on) { validateError_ = on; }
  void setValidateFocus(QWidget *w) { validateFocus_ = w; }
  bool isValidateError() const { return validateError_; }
  bool isFocusOutBusy() const { return focusOutBusy_; }
  void setFocusOutBusy(bool on) { focusOutBusy_ = on; }
  bool takeValidateFocus();

  bool close();
  void hide();
  void setVisible(bool visible) override;
  void setActiveWindow();
  void setCaption(const QString &caption) { setWindowTitle(caption); }
  bool setGeometryHints(const char *name);

  bool parentIsTabDialog() const;
  bool parentIsWizard() const;
  bool parentIsTabWidget() const;
  QWidget *parentAtConstruction() const { return parent_; }

  // Database-row tables (owned).
  void addDBrowTab(tevqDBrowTab *tab);
  void removeDBrowTab(tevqDBrowTab *tab);
  tevqDBrowTab *dbrowTab(const char *name) const;
  int DBrowSyncTab2Display();
  int DBrowSyncDisplay2Tab();

  // Keyboard navigation.
  tevqKbdNavigateSeq *newKbdNavigateSeq(const char *name);
  tevqKbdNavigateSeq *kbdNavigateSeq(const char *name) const;
  void deleteKbdNavigateSeq(tevqKbdNavigateSeq *seq);
  tevqKbdNavigateSeq *currentKbdNavigateSeq() const;
  bool kbdNavFirst(tevqKbdNavigateSeq *seq);
  bool isKbdNavKey(int key) const;
  bool kbdNavigate(QKeyEvent *event, QWidget *current);
  bool kbdNavNext(QWidget *current);
  int kbdNavCount() const { return kbdNavCount_; }

 signals:
  void kbdNavNextBlock();
  void kbdNavPrevBlock();
  void closed();
  void validate(bool *validate_failure);

 public slots:
  void hdl_closeOk(bool *dont_close);
  void hdl_dbCommitOk(bool *dont_commit);
  void hdl_preDBCommit(bool *failure);
  void on_validate(bool *fail);

 protected:
  // Before the window is first shown, the buttons its code placed along its
  // bottom become one button row (tevqButtonRow), its titled group boxes
  // headings (tevqHeading), and its fixed-position
  // design gets a layout that grows with its texts (tevqDesignLayout).
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void storeGeometry();

 private:
  struct DBrowNode {
    tevqDBrowTab *tab;
    DBrowNode *next;
  };
  DBrowNode *dbrowTabs_ = nullptr;
  QPointer<QWidget> parent_;
  QPointer<QWidget> validateFocus_;
  bool focusOutBusy_ = false;
  bool validateError_ = false;
  tevqKbdNavigateSeq *kbdNavSeq_[kMaxKbdNavSeq] = {};
  short kbdNavCount_ = 0;
  tevqGeometryHint *geometryHint_ = nullptr;
};

// Sets the formatted text (cut at 511 bytes) as the widget's caption.
void tevq_setCaptionf(QWidget *widget, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
