#include "gui/PreferencesWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "gui/DialogUnits.h"
#include "gui/QtUi.h"

namespace zevode {

namespace {

constexpr const char* kPresetPorts[] = {"0x3BC", "0x378", "0x278", "0x338", "0x238"};

struct LabelSpec {
  const char* Text;
  int X, Y;
};
constexpr LabelSpec kLabels[] = {
    {"Portadresse", 5, 5}, {"Timeout-Zähler", 5, 35}, {"Korrektur", 65, 35}, {"Länge HEX-Zeile", 65, 5}};

QLineEdit* NumberEdit(const std::string& text, const QString& name, QWidget* parent) {
  auto* edit = new QLineEdit(QString::fromStdString(text), parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

PreferencesWidget::PreferencesWidget(const PrefsFields& fields, PrefsValidator validate, QWidget* parent)
    : QDialog(parent), validate_(std::move(validate)) {
  setObjectName(QStringLiteral("prefsDialog"));
  setWindowTitle(QStringLiteral("Einstellungen"));
  const DialogUnits units(font());
  for (const LabelSpec& label : kLabels) {
    auto* widget = new QLabel(QString::fromUtf8(label.Text), this);
    widget->move(units.X(label.X), units.Y(label.Y));
  }

  port_ = new QComboBox(this);
  port_->setObjectName(QStringLiteral("portAddress"));
  port_->setEditable(true);
  port_->setInsertPolicy(QComboBox::NoInsert);
  for (const char* preset : kPresetPorts) port_->addItem(QString::fromLatin1(preset));
  port_->setEditText(QString::fromStdString(fields.PortText));
  port_->setGeometry(units.X(5), units.Y(15), units.X(48), port_->sizeHint().height());

  timeOut_ = NumberEdit(fields.TimeOutText, QStringLiteral("timeOut"), this);
  timeOut_->setGeometry(units.Rect(5, 45, 40, 14));
  correction_ = NumberEdit(fields.CorrectionText, QStringLiteral("correction"), this);
  correction_->setGeometry(units.Rect(65, 45, 40, 14));
  lineLength_ = NumberEdit(fields.LineLengthText, QStringLiteral("hexLineLength"), this);
  lineLength_->setGeometry(units.Rect(65, 15, 40, 14));

  beep_ = new QCheckBox(QStringLiteral("Signalton"), this);
  beep_->setObjectName(QStringLiteral("beep"));
  beep_->setChecked(fields.Beep != 0);
  beep_->setGeometry(units.Rect(130, 45, 50, 12));

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("ok"));
  ok->setDefault(true);
  ok->setGeometry(units.Rect(129, 7, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel->setObjectName(QStringLiteral("cancel"));
  cancel->setGeometry(units.Rect(129, 24, 50, 14));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  setFixedSize(units.Size(186, 66));
}

PrefsFields PreferencesWidget::Fields() const {
  PrefsFields fields;
  fields.PortText = port_->currentText().toStdString();
  fields.TimeOutText = timeOut_->text().toStdString();
  fields.CorrectionText = correction_->text().toStdString();
  fields.LineLengthText = lineLength_->text().toStdString();
  fields.Beep = beep_->isChecked() ? 1 : 0;
  return fields;
}

QWidget* PreferencesWidget::FieldWidget(PrefsField field) const {
  switch (field) {
    case PrefsField::kPort:
      return port_;
    case PrefsField::kTimeOut:
      return timeOut_;
    case PrefsField::kCorrection:
      return correction_;
    case PrefsField::kLineLength:
      return lineLength_;
    case PrefsField::kBeep:
      return beep_;
    case PrefsField::kNone:
      return nullptr;
  }
  return nullptr;
}

void PreferencesWidget::accept() {
  const PrefsRefusal refusal = validate_(Fields());
  if (refusal.Field == PrefsField::kNone) {
    QDialog::accept();
    return;
  }
  ShowBox(this, QMessageBox::Warning, refusal.Message, Buttons::kOk);
  QWidget* field = FieldWidget(refusal.Field);
  field->setFocus();
  if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
}

}  // namespace zevode
