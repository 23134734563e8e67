#pragma once
// The page "Anzeige" of the settings dialog: sorting of the employee and
// wage-type lists, the notes options, two list options and the application
// font (size, family, stretch). The font keys are read at the next start; the
// preview shows a mock-up page drawn in the chosen font. The first entry of
// each font box stands for its unset key and names the program's own font,
// which then applies ("Standard (11)").

#include "tevqKesaConfigFlag.h"
#include "tevqKesaDialog.h"

class QButtonGroup;
class QFont;
class tevQFrame;
class tevQLabel;
class tevqKesaCheckBox;
class tevqKesaComboBox;
class tevqKesaPushButton;
class tevqKesaRadioButton;
struct ke_xml_config;

// The font stretch factors and their labels ("" for the normal width 100).
// Factor of a label (0 when none), label of a factor (null when none).
int tevqKesaFontStretchOf(const char *label);
const char *tevqKesaFontStretchLabel(int factor);

class tevqKesaConfigDisp : public tevqKesaDialog {
  Q_OBJECT

 public:
  tevqKesaConfigDisp(QObject *settings, QWidget *parent, tevqKesaIf *kesa);

  // The font the preview shows: the chosen size and family, or those of the
  // application font where none is chosen, default weight, not italic, the
  // chosen stretch (100 for none).
  QFont previewFont() const;

  tevqKesaRadioButton *maSortName() const { return rbMaName_; }
  tevqKesaRadioButton *maSortPnr() const { return rbMaPnr_; }
  tevqKesaRadioButton *laSortText() const { return rbLaText_; }
  tevqKesaRadioButton *laSortLa() const { return rbLaLa_; }
  tevqKesaCheckBox *notesOn() const { return cbNotes_; }
  tevqKesaCheckBox *notesComplete() const { return cbNotesComplete_; }
  tevqKesaCheckBox *notesCurrent() const { return cbNotesCurrent_; }
  tevqKesaCheckBox *notesStart() const { return cbNotesStart_; }
  tevqKesaCheckBox *abstBr() const { return cbAbstBr_; }
  tevqKesaCheckBox *listAllFkn() const { return cbListAllFkn_; }
  tevqKesaComboBox *fontSize() const { return cbxSize_; }
  tevqKesaComboBox *fontFamily() const { return cbxFamily_; }
  tevqKesaComboBox *fontStretch() const { return cbxStretch_; }
  tevqKesaPushButton *fontReset() const { return pbReset_; }
  tevqKesaPushButton *fontPreview() const { return pbPreview_; }

 public slots:
  void sync(ke_xml_config *config, bool defaults);
  void save(ke_xml_config *config);
  void cbEnbNotesToggled(bool on);
  void onPbFontPreview();
  void onPbFontReset();

 private:
  QObject *settings_;  // not owned
  tevqKesaRadioButton *rbMaName_, *rbMaPnr_, *rbLaText_, *rbLaLa_;  // children
  QButtonGroup *bgMa_, *bgLa_;                                      // children
  tevqKesaCheckBox *cbNotes_, *cbNotesComplete_, *cbNotesCurrent_, *cbNotesStart_;
  tevqKesaCheckBox *cbAbstBr_, *cbListAllFkn_;
  tevqKesaComboBox *cbxSize_, *cbxFamily_, *cbxStretch_;
  tevqKesaPushButton *pbReset_, *pbPreview_;
  tevqKesaConfigFlag flags_[6];
};
