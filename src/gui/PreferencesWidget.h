#pragma once

#include <QDialog>

#include "app/WindowUi.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace zevode {

// "Einstellungen": the controls of the preferences dialog. Conversion and
// validation of what the user typed belong to the core's validator.
class PreferencesWidget : public QDialog {
  Q_OBJECT

 public:
  PreferencesWidget(const PrefsFields& fields, PrefsValidator validate, QWidget* parent);
  PrefsFields Fields() const;

 public slots:
  void accept() override;

 private:
  QWidget* FieldWidget(PrefsField field) const;

  PrefsValidator validate_;
  QComboBox* port_ = nullptr;
  QLineEdit* timeOut_ = nullptr;
  QLineEdit* correction_ = nullptr;
  QLineEdit* lineLength_ = nullptr;
  QCheckBox* beep_ = nullptr;
};

}  // namespace zevode
