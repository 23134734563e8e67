// First page of the import assistant.

#include "tevqKesaImportAssistentFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include <cerrno>
#include <cstring>

#include "ke_xml_config.h"
#include "ke_xml_import.h"
#include "tev_estack.h"
#include "tevqKesaIf.h"
#include "tevqKesaImportAssistent.h"
#include "tevq_err.h"
#include "tevq_std.h"
#include "tevq_text.h"

namespace {

QString fileImpAssLastDir;  // start folder of the file chooser, kept for the program's run

// Files larger than this are refused: the whole file is held in memory.
constexpr qint64 fileImpAssMaxBytes = qint64(512) * 1024 * 1024;

QLabel *fileImpAssLabel(QWidget *parent, const char *text, int x, int y, int w, int h) {
  auto *l = new QLabel(QString::fromLatin1(text), parent);
  l->setGeometry(x, y, w, h);
  l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  return l;
}

// Selects the entry with exactly this text. Null or an unknown text leaves the box as it was and
// returns false. setCurrentIndex does not emit activated, so the slots connected to that signal do
// not run.
bool fileImpAssSelect(QComboBox *box, const char *text) {
  if (!text) return false;
  const int i = box->findText(QString::fromLatin1(text), Qt::MatchExactly);
  if (i < 0) return false;
  box->setCurrentIndex(i);
  return true;
}

}  // namespace

tevqKesaImportAssistentFile::tevqKesaImportAssistentFile(tevqKesaImportAssistent *assistant)
    : tevqKesaDialog(assistant, assistant ? assistant->kesaIf() : nullptr, "import_assistent_file"),
      assistant_(assistant) {
  fileImpAssLabel(this, "Dateiname:", 10, 10, 400, 15);
  leFname_ = new QLineEdit(this);
  leFname_->setObjectName(QStringLiteral(":le_fname"));
  leFname_->setGeometry(10, 25, 635, 22);
  pbFname_ = new QPushButton(QStringLiteral("..."), this);
  pbFname_->setObjectName(QStringLiteral(":pb_fname"));
  pbFname_->setGeometry(655, 25, 25, 22);
  pbLoad_ = new QPushButton(QStringLiteral("Datei laden"), this);
  pbLoad_->setObjectName(QStringLiteral(":pb_load"));
  pbLoad_->setGeometry(690, 25, 100, 22);

  auto *line = new QFrame(this);
  line->setGeometry(5, 65, 790, 4);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  fileImpAssLabel(this, "Zeichensatz:", 10, 80, 135, 22);
  cbEnc_ = new QComboBox(this);
  cbEnc_->setGeometry(150, 80, 395, 22);
  std::size_t nEnc = 0;
  const keImpAssEncoding *enc = keImpAssEncodings(&nEnc);
  for (std::size_t i = 0; i < nEnc; ++i) cbEnc_->addItem(QString::fromLatin1(enc[i].display));

  fileImpAssLabel(this, "Trennzeichen:", 10, 110, 135, 22);
  cbDiv_ = new QComboBox(this);
  cbDiv_->setGeometry(150, 110, 150, 22);
  // The order is fixed: entries 0 to 3 index the separator characters in on_separator_changed, and
  // applyDefinition takes 4 as "Andere". That last text is also compared literally when the data
  // source is built.
  for (const char *t : {"Semikolon", "Komma", "Tabulator", "Leerzeichen", "Andere"})
    cbDiv_->addItem(QString::fromLatin1(t));
  leAndere_ = new QLineEdit(this);
  leAndere_->setObjectName(QStringLiteral(":le_andere"));
  leAndere_->setGeometry(310, 110, 25, 22);
  leAndere_->setMaxLength(1);
  leAndere_->setAlignment(Qt::AlignCenter);
  leAndere_->setEnabled(false);

  fileImpAssLabel(this, "Header vorhanden:", 10, 140, 135, 22);
  cbHeader_ = new QCheckBox(this);
  cbHeader_->setGeometry(150, 140, 30, 25);
  fileImpAssLabel(this, "in Zeile:", 250, 140, 50, 22);
  leHeader_ = new QLineEdit(this);
  leHeader_->setObjectName(QStringLiteral(":le_header"));
  leHeader_->setGeometry(310, 140, 40, 22);
  // Three characters limit the header line to 999.
  leHeader_->setMaxLength(3);
  leHeader_->setEnabled(false);

  fileImpAssLabel(this, "Format / Zahlen:", 10, 170, 135, 22);
  cbNum_ = new QComboBox(this);
  cbNum_->setGeometry(150, 170, 150, 22);
  for (const char *t : keImpAssNumberFormats) cbNum_->addItem(QString::fromLatin1(t));
  fileImpAssLabel(this, "Datum:", 335, 170, 55, 22);
  cbDate_ = new QComboBox(this);
  cbDate_->setGeometry(395, 170, 150, 22);
  for (const char *t : keImpAssDateFormats) cbDate_->addItem(QString::fromLatin1(t));

  preview_ = new QTableWidget(this);
  preview_->setGeometry(10, 200, 780, 300);
  preview_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  preview_->setSelectionMode(QAbstractItemView::NoSelection);
  preview_->horizontalHeader()->hide();
  preview_->verticalHeader()->hide();

  connect(pbFname_, &QPushButton::clicked, this, &tevqKesaImportAssistentFile::on_pb_fname);
  connect(pbLoad_, &QPushButton::clicked, this, &tevqKesaImportAssistentFile::on_pb_load);
  // activated fires for a choice by the user, not for setCurrentIndex. Code that sets a box must
  // therefore call the slot or load_file() itself when the table has to follow.
  connect(cbEnc_, &QComboBox::activated, this, &tevqKesaImportAssistentFile::on_enc_changed);
  connect(cbDiv_, &QComboBox::activated, this, &tevqKesaImportAssistentFile::on_separator_changed);
  connect(leAndere_, &QLineEdit::textChanged, this, &tevqKesaImportAssistentFile::on_andere_changed);
  connect(leFname_, &QLineEdit::textChanged, this, &tevqKesaImportAssistentFile::on_fname_changed);
  connect(cbHeader_, &QCheckBox::clicked, this,
          qOverload<>(&tevqKesaImportAssistentFile::on_header_changed));
  connect(leHeader_, &QLineEdit::textChanged, this,
          qOverload<const QString &>(&tevqKesaImportAssistentFile::on_header_changed));
  // Matches "Semikolon", the entry shown first. It must be set before applyDefinition(), which may
  // replace it, and that call comes last because it needs all the boxes.
  separator_ = QStringLiteral(";");
  applyDefinition();
}

tevqKesaImportAssistentFile::~tevqKesaImportAssistentFile() = default;

QString tevqKesaImportAssistentFile::lastImportDir() { return fileImpAssLastDir; }
void tevqKesaImportAssistentFile::setLastImportDir(const QString &dir) { fileImpAssLastDir = dir; }

QStringList tevqKesaImportAssistentFile::splitLine(const QString &separator, const QString &line) {
  return keImpAssSplitLine(separator, line);
}

// Takes character set, separator and formats from the stored definition. The header line is left
// to load_file(), since it can only be checked against a table that has been read.
void tevqKesaImportAssistentFile::applyDefinition() {
  const ke_xml_import *def = assistant_ ? assistant_->importDefinition() : nullptr;
  if (!def) return;
  fileImpAssSelect(cbEnc_, def->enc);
  if (def->div && *def->div) {
    const QString div = QString::fromLatin1(def->div);
    const int i = cbDiv_->findText(div, Qt::MatchExactly);
    // DIV holds either a display text or the character itself. "Komma" is found at index 1 and
    // sets ","; "|" is not in the list, so it selects "Andere" and becomes the separator. A lone
    // quote is passed over and the default stays.
    if (i >= 0 && i < 4) {
      cbDiv_->setCurrentIndex(i);
      on_separator_changed(i);
    } else if (div != QStringLiteral("\"")) {
      cbDiv_->setCurrentIndex(4);
      leAndere_->setEnabled(true);
      // Blocked so that on_andere_changed does not run; separator_ is set directly below instead.
      QSignalBlocker b(leAndere_);
      leAndere_->setText(div.left(1));
      separator_ = div.left(1);
    }
  }
  fileImpAssSelect(cbNum_, def->num);
  fileImpAssSelect(cbDate_, def->date);
}

int tevqKesaImportAssistentFile::numRows() const { return static_cast<int>(table_.rows.size()); }
int tevqKesaImportAssistentFile::numCols() const { return table_.columns; }
QString tevqKesaImportAssistentFile::text(int row, int col) const { return table_.cell(row, col); }

// Gives the header line counted from 1, or 0 for none. An unticked box, "abc" and "0" all give 0,
// while " 2 " gives 2. Used as a 0-based index, the result is the first data row.
int tevqKesaImportAssistentFile::headerLine() const {
  if (!cbHeader_->isChecked()) return 0;
  bool ok = false;
  const int h = leHeader_->text().trimmed().toInt(&ok);
  return ok && h >= 1 ? h : 0;
}

bool tevqKesaImportAssistentFile::headerChecked() const { return cbHeader_->isChecked(); }
QString tevqKesaImportAssistentFile::encodingText() const { return cbEnc_->currentText(); }
QString tevqKesaImportAssistentFile::separatorText() const { return cbDiv_->currentText(); }
QString tevqKesaImportAssistentFile::numberFormatText() const { return cbNum_->currentText(); }
int tevqKesaImportAssistentFile::numberFormatIndex() const { return cbNum_->currentIndex(); }
QString tevqKesaImportAssistentFile::dateFormatText() const { return cbDate_->currentText(); }
int tevqKesaImportAssistentFile::dateFormatIndex() const { return cbDate_->currentIndex(); }

void tevqKesaImportAssistentFile::on_pb_fname() {
  QString start = fileImpAssLastDir;
  // The last folder used in this run goes first. Without one, the configured data folder is taken
  // if it is set and its default flag is not "1"; otherwise the mail folder, if there is one.
  if (start.isEmpty() && kesa) {
    const ke_xml_config *cfg = kesa->config();
    if (cfg && !(cfg->fl_dta_dir_expimp_default && strcmp(cfg->fl_dta_dir_expimp_default, "1") == 0) &&
        cfg->fl_dta_dir && *cfg->fl_dta_dir)
      start = QString::fromLocal8Bit(cfg->fl_dta_dir);
    else if (kesa->mailDir())
      start = QString::fromLocal8Bit(kesa->mailDir());
  }
  const QString path = QFileDialog::getOpenFileName(
      parentWidget() ? parentWidget() : this, QString(), start,
      QStringLiteral("*.csv;;*.*"));
  activateWindow();
  if (path.isEmpty()) return;
  {
    // Keeps on_fname_changed from running against the previous loadedName_; the button and the
    // name are set together after the load.
    QSignalBlocker b(leFname_);
    leFname_->setText(path);
  }
  // The folder of the chosen file, by the platform's path functions.
  fileImpAssLastDir = QFileInfo(path).absolutePath();
  on_pb_load();
  // The button stays off as long as the edit shows this path. on_fname_changed compares each edit
  // with loadedName_ and turns it on again for another name.
  pbLoad_->setEnabled(false);
  loadedName_ = path;
}

void tevqKesaImportAssistentFile::on_pb_load() {
  QString name = leFname_->text();
  // Line breaks, as they can come with a pasted name, are taken out before the path is used; the
  // edit itself keeps its text.
  name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  if (name.isEmpty()) return;
  loadPath(name);
}

// Reads the whole file into bytes_ and has it parsed. Returns 0 on success and 1 on failure, after
// a message has been shown. Failures up to the read leave the bytes and the table of the file
// before untouched.
int tevqKesaImportAssistentFile::loadPath(const QString &name) {
  QFileInfo fi(name);
  if (!fi.exists()) {
    // The box shows rich text in Latin-1: the name goes through whole.
    tevq_stdError("Datei existiert nicht: %s", tevq_html_latin1(name.toHtmlEscaped()).c_str());
    return 1;
  }
  QFile f(name);
  // The size is tested first, so a file over the limit is not even opened.
  if (fi.size() > fileImpAssMaxBytes || !f.open(QIODevice::ReadOnly)) {
    tevq_err("%s: fopen() fails: %s, %s", TEV_LOC, name.toLocal8Bit().constData(),
             fi.size() > fileImpAssMaxBytes ? "file too large" : f.errorString().toLocal8Bit().constData());
    tevq_internalError(TEV_LOC);
    return 1;
  }
  const QByteArray data = f.readAll();
  // readAll() returns whatever it got before an error. Without this test a file cut short would be
  // shown as if it were complete.
  if (f.error() != QFileDevice::NoError) {
    tevq_err("%s: read fails: %s, %s", TEV_LOC, name.toLocal8Bit().constData(),
             f.errorString().toLocal8Bit().constData());
    tevq_internalError(TEV_LOC);
    return 1;
  }
  // Line ends are repaired in memory: no copy of the file (which may hold
  // tax ids and bank accounts in the clear) is written anywhere.
  bytes_.assign(data.constData(), static_cast<std::size_t>(data.size()));
  keImpAssRepairLineEnds(bytes_);
  // From here on load_file() can parse bytes_ again after a change of character set or separator,
  // without going back to the disk.
  loaded_ = true;
  const int rc = load_file();
  // A negative result means load_file() has already told the user, so no internal error is added.
  if (rc < 0) return 1;
  if (rc != 0) {
    tevq_err("%s: load_file() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
    return 1;
  }
  return 0;
}

// Parses bytes_ with the current character set and separator, then refreshes preview, header line,
// formats and row labels in that order, as each step uses the one before. Returns 0 when done and
// -1 when a line has too many fields.
int tevqKesaImportAssistentFile::load_file() {
  // With nothing loaded this counts as success, so applyDefinition() can run the separator slot
  // from the constructor.
  if (leFname_->text().isEmpty() || !loaded_) return 0;
  if (!keImpAssReadBytes(bytes_, keImpAssIconvName(cbEnc_->currentText()), separator_, table_)) {
    fillPreview();
    numberRows(-1);
    tevq_stdError("Die Datei hat Zeilen mit mehr als %d Feldern und kann nicht gelesen werden.\n"
                  "Bitte Datei und Trennzeichen prüfen.",
                  keImpAssMaxColumns);
    return -1;
  }
  fillPreview();

  const ke_xml_import *def = assistant_ ? assistant_->importDefinition() : nullptr;
  if (def) {
    if (def->hdr && strcmp(def->hdr, "-1") != 0) {
      bool ok = false;
      const int h = QString::fromLatin1(def->hdr).trimmed().toInt(&ok);
      // A stored header line is used only if the file has that many lines: HDR "5" with a 3-line
      // file leaves the check box and the edit as they are.
      if (ok && h >= 1 && numRows() >= h) {
        // setChecked does not emit clicked, so on_header_changed() does not run and cannot put "1"
        // into the edit.
        cbHeader_->setChecked(true);
        leHeader_->setEnabled(true);
        leHeader_->setText(QString::fromLatin1(def->hdr));
      }
    }
  } else {
    // Searched only while the edit is empty, so a line entered by the user survives a change of
    // separator. The result counts from 0 and the edit from 1: row 0 is shown as "1".
    if (leHeader_->text().isEmpty()) {
      const int r = keImpAssFindHeader(table_);
      if (r >= 0) {
        leHeader_->setEnabled(true);
        cbHeader_->setChecked(true);
        leHeader_->setText(QString::number(r + 1));
      }
    }
    const int h = headerLine();
    const QStringList sample =
        h < numRows() ? table_.rows[static_cast<std::size_t>(h)] : QStringList();
    const int d = keImpAssDetectDate(sample);
    // A negative result means nothing was recognised; the user's current choice then stays. The
    // same holds for the number format.
    if (d >= 0) cbDate_->setCurrentIndex(d);
    const int n = keImpAssDetectNumber(sample);
    if (n >= 0) cbNum_->setCurrentIndex(n);
  }
  // Set again here, because fillPreview() dropped the old label and setText emits nothing when the
  // text is unchanged. Without a header the argument is -1, which leaves all rows numbered.
  numberRows(headerLine() - 1);
  return 0;
}

void tevqKesaImportAssistentFile::fillPreview() {
  QSignalBlocker block(preview_);
  // Repainting is held back until all items are in; it must be switched on again at the end, or
  // the table would stay frozen.
  preview_->setUpdatesEnabled(false);
  preview_->clearContents();
  preview_->setRowCount(0);
  hdLabelRow_ = -1;  // the rows went with their header items
  preview_->setColumnCount(table_.columns);
  preview_->setRowCount(numRows());
  for (int r = 0; r < numRows(); ++r) {
    const QStringList &row = table_.rows[static_cast<std::size_t>(r)];
    // A row may have fewer fields than the table has columns; the cells beyond its end get no item
    // and show empty.
    for (int c = 0; c < row.size(); ++c) preview_->setItem(r, c, new QTableWidgetItem(row.at(c)));
  }
  preview_->horizontalHeader()->show();
  preview_->verticalHeader()->show();
  preview_->verticalHeader()->setFixedWidth(30);
  preview_->horizontalHeader()->setFixedHeight(22);
  preview_->resizeColumnsToContents();
  preview_->setUpdatesEnabled(true);
}

void tevqKesaImportAssistentFile::numberRows(int hdRow) {
  // A row without a header item shows its number (row + 1): only the header
  // row carries one. Setting a label on every row costs the header view a
  // pass over all rows for each of them.
  if (hdLabelRow_ >= 0 && hdLabelRow_ < preview_->rowCount())
    delete preview_->takeVerticalHeaderItem(hdLabelRow_);
  hdLabelRow_ = -1;
  if (hdRow < 0 || hdRow >= preview_->rowCount()) return;
  preview_->setVerticalHeaderItem(hdRow, new QTableWidgetItem(QStringLiteral("HD")));
  hdLabelRow_ = hdRow;
}

void tevqKesaImportAssistentFile::on_enc_changed(int) {
  // Only a positive result is reported here, as -1 has already shown its own message. The other
  // slots that parse again do the same.
  if (load_file() > 0) {
    tevq_err("%s: load_file() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaImportAssistentFile::on_separator_changed(int index) {
  // In the order of the first four list entries: index 2, "Tabulator", gives "\t".
  static const char *const seps[] = {";", ",", "\t", " "};
  if (index >= 0 && index < 4) {
    separator_ = QString::fromLatin1(seps[index]);
    {
      QSignalBlocker b(leAndere_);
      leAndere_->clear();
    }
    leAndere_->setEnabled(false);
    if (load_file() > 0) {
      tevq_err("%s: load_file() fails", TEV_LOC);
      tevq_internalError(TEV_LOC);
    }
    return;
  }
  // "Andere" does not parse yet: the former separator and table stay in force until a character is
  // typed, which on_andere_changed handles.
  leAndere_->setEnabled(true);
  leAndere_->setFocus();
}

void tevqKesaImportAssistentFile::on_andere_changed(const QString &text) {
  if (text.isEmpty()) return;
  if (text.contains(QLatin1Char('"'))) {
    tevq_stdError("%s", "Trennzeichen (\") nicht erlaubt");
    // clear() calls this slot again with an empty text, which returns at the top. separator_ keeps
    // its last value, so the refused quote never reaches the parser.
    leAndere_->clear();
    return;
  }
  separator_ = text;
  if (load_file() > 0) {
    tevq_err("%s: load_file() fails", TEV_LOC);
    tevq_internalError(TEV_LOC);
  }
}

void tevqKesaImportAssistentFile::on_fname_changed(const QString &text) {
  pbLoad_->setEnabled(text != loadedName_);
}

void tevqKesaImportAssistentFile::on_header_changed() {
  if (cbHeader_->isChecked()) {
    // Without rows there is no line to name, so the tick is taken back. setChecked emits no
    // clicked and the slot is not entered again.
    if (numRows() == 0) {
      cbHeader_->setChecked(false);
      return;
    }
    leHeader_->setEnabled(true);
    // The change of text runs the other on_header_changed, which puts "HD" on the first row.
    leHeader_->setText(QStringLiteral("1"));
    leHeader_->setFocus();
  } else {
    leHeader_->clear();
    leHeader_->setEnabled(false);
    // clear() emits nothing if the edit was already empty, so the label is removed here in any
    // case.
    numberRows(-1);
  }
}

void tevqKesaImportAssistentFile::on_header_changed(const QString &text) {
  // The old label goes first, so an empty or invalid entry leaves no row marked.
  numberRows(-1);
  bool ok = false;
  const int h = text.trimmed().toInt(&ok);
  if (text.isEmpty() || !ok || h < 1) return;
  // A line past the end is wiped: 7 with 5 rows clears the edit, and the nested call with the
  // empty text ends early.
  if (h > numRows()) {
    leHeader_->clear();
    return;
  }
  numberRows(h - 1);
}
