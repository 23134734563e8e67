/*
 * Offers three radio buttons and shows a rich-text explanation under them. A button's id in the
 * hidden group is the key shared by the code: button() looks it up, getType() turns the checked
 * one into a short string and rb_clicked() picks the text. The group's clicked signal drives the
 * text after construction; the constructor makes the first call itself.
 */
#include "tevqKesaA1AntragWizardType.h"

#include <QAbstractButton>
#include <QRadioButton>

#include "tevQButtonGroup.h"
#include "tevQTextBrowser.h"
#include "tevq_err.h"
#include "tevq_text.h"

tevqKesaA1AntragWizardType::tevqKesaA1AntragWizardType(QWidget *parent, tevqKesaIf *kesa)
    : tevqKesaDialog(parent, kesa, "a1_wizard_type") {
  resize(800, 600);
  initOnlineHelp("a1_wizard", nullptr, false);
  group_ = new tevQButtonGroup("", this);
  group_->hide();
  // The order of the rows fixes the ids: the first row gets 1, the second 2, the third 3.
  // getType() and rb_clicked() rely on these numbers, so reordering rows means changing both.
  const struct {
    const char *help;
    QRect g;
    QString text;
  } rows[] = {
      {":rb_e", QRect(10, 10, 575, 20), QStringLiteral("A1-Antrag Entsendung")},
      {":rb_a", QRect(10, 30, 575, 20), QStringLiteral("A1-Antrag Ausnahmevereinbarung")},
      {":rb_gme1", QRect(10, 50, 620, 20),
       QStringLiteral("A1-Antrag gewöhnlich in mehreren Mitgliedstaaten beschäftigt (GME1)")},
  };
  int id = 1;
  for (const auto &r : rows) {
    auto *rb = new QRadioButton(r.text, this);
    rb->setObjectName(tevq_l1(r.help));
    rb->setGeometry(r.g);
    group_->insert(rb, id++);
  }
  // A kind is preselected, so getType() has a valid answer even if the user goes on without
  // clicking.
  button(1)->setChecked(true);
  tb_ = new tevQTextBrowser(this);
  tb_->setGeometry(10, 110, 775, 475);
  connect(group_, &tevQButtonGroup::clicked, this, &tevqKesaA1AntragWizardType::rb_clicked);
  // Checking the button above happened before the connection and set no text, so the explanation
  // for id 1 is filled in here. It must come after tb_ is created, since rb_clicked() writes to
  // it.
  rb_clicked(1);
}

QRadioButton *tevqKesaA1AntragWizardType::button(int id) const {
  return qobject_cast<QRadioButton *>(group_->find(id));
}

// Ids 1 and 2 are tested; anything else counts as the third button.
const char *tevqKesaA1AntragWizardType::getType() const {
  if (button(1)->isChecked()) return "e";
  if (button(2)->isChecked()) return "a";
  return "gme1";
}

void tevqKesaA1AntragWizardType::rb_clicked(int id) {
  const char *text = nullptr;
  switch (id) {
    case 1:
      text =
          "<qt>Werden Arbeitnehmer voraussichtlich <b>bis zu 24 Monate</b> in das EU-Ausland "
          "inkl. Island, Norwegen, Schweiz und Liechtenstein entsandt, gilt die "
          "A1-Bescheinigung als Nachweis darüber, dass für den Arbeitnehmer ein "
          "Sozialversicherungsschutz in Deutschland besteht.</qt>";
      break;
    case 2:
      text =
          "<qt><p>Werden Arbeitnehmer voraussichtlich <b>länger als 24 Monate</b> in das "
          "EU-Ausland inkl. Island, Norwegen, Schweiz und Liechtenstein entsandt, gilt ab Beginn "
          "der Entsendung das Sozialversicherungsrecht des Beschäftigungsstaats maßgebend.</p>"
          "<p>Wird eine Ausnahmevereinbarung beantragt, kann das deutsche "
          "Sozialversicherungsrecht dennoch angewandt werden und wird nur ausgestellt, wenn "
          "entsprechende Zustimmungen der betroffenen Beschäftigungsstaaten vorliegen.</p>"
          "<p>Die Ausnahmevereinbarung kann vom Arbeitgeber für maximal 5 Jahre beantragt "
          "werden.</p><p>Die elektronische Antragsstellung ist hier lediglich für die "
          "Übermittlung vorgesehen. Die weitere Korrespondenz und die Übermittlung der "
          "A1-Bescheinigung erfolgt ausschließlich auf dem Postweg.</p></qt>";
      break;
    case 3:
      text =
          "<qt><p>Als gewöhnlich gelten 1 Tag im Monat oder 5 Tage im Quartal. Die "
          "Bescheinigung wird für bis zu 5 Jahre für die betreffenden EU-Mitgliedstaaten "
          "ausgestellt.</qt>";
      break;
    default:
      TEVQ_ASSERT(0);
  }
  tb_->setText(tevq_l1(text));
}
