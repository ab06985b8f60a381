#pragma once

#include <QIdentityProxyModel>

namespace zevode {

// The file dialog's list with German sizes and dates ("32 Bytes",
// "12.12.26 20:44"). Qt's file model takes them from the system locale, which
// need not be German; every other text of the dialog follows the default
// locale already.
class GermanFileDetails : public QIdentityProxyModel {
  Q_OBJECT

 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override;
};

}  // namespace zevode
