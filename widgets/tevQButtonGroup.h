#pragma once
// A titled box holding a group of buttons (a QGroupBox with a non-visual
// QButtonGroup), optionally bound to a row-cache column.

#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;
class tevqDBrowTab;
class tevqDBrowWidgetButtonGroup;

class tevQButtonGroup : public QGroupBox {
  Q_OBJECT

 public:
  explicit tevQButtonGroup(QWidget *parent = nullptr, const char *name = nullptr);
  tevQButtonGroup(const char *title, QWidget *parent, const char *name = nullptr);
  ~tevQButtonGroup() override;

  // Adds a button with an id (-1: the next free one); returns the id.
  int insert(QAbstractButton *button, int id = -1);
  QButtonGroup *group() const { return group_; }
  QAbstractButton *find(int id) const;
  int selectedId() const;
  void setButtonsInputEnabled(bool on);
  void setEnabled(bool on);
  void setDBrowCol(tevqDBrowTab *tab, const char *column, int flags);
  tevqDBrowWidgetButtonGroup *dbrowBinding() const { return binding_; }

 signals:
  void tevq_clicked(int id);
  void clicked(int id);

 private slots:
  void clickedHook(int id);

 private:
  QButtonGroup *group_;                           // child
  tevqDBrowWidgetButtonGroup *binding_ = nullptr;  // owned
};
