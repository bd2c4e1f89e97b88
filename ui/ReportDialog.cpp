/*
 * Builds a modal dialog around one read-only text field and two buttons; everything is set up in
 * the constructor, and the text is not changed afterwards.
 */
#include "ui/ReportDialog.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "texts/Texts.h"
#include "ui/Placement.h"
#include "ui/UiText.h"

namespace ui {

ReportDialog::ReportDialog(QWidget* parent, const QString& title, const QString& text)
    : QDialog(parent) {
  setObjectName(QStringLiteral("ReportDialog"));
  setWindowTitle(title);
  setModal(true);
  setSizeGripEnabled(true);
  resize(FittedDialogSize(parent, QSize(640, 400)));

  auto* layout = new QVBoxLayout(this);
  auto* field = new QPlainTextEdit(this);
  field->setObjectName(QStringLiteral("ReportText"));
  field->setReadOnly(true);
  // Comes after setReadOnly, which sets these flags itself and would overwrite them.
  field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Long lines scroll sideways instead of breaking, so columns aligned by the fixed-width font
  // stay aligned.
  field->setLineWrapMode(QPlainTextEdit::NoWrap);
  field->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  field->setAccessibleName(UiText(texts::kReportAccessibleName));
  field->setPlainText(text);
  layout->addWidget(field, 1);

  auto* buttons = new QDialogButtonBox(this);
  // ActionRole triggers neither accepted nor rejected, so copying leaves the dialog open.
  QPushButton* copy =
      buttons->addButton(UiText(texts::kReportCopyButton), QDialogButtonBox::ActionRole);
  copy->setObjectName(QStringLiteral("BtnCopy"));
  QPushButton* close =
      buttons->addButton(UiText(texts::kPreviewCloseButton), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("BtnClose"));
  close->setDefault(true);
  // Captures the string by value, since the caller's reference may not last until the click; any
  // selection in the field is ignored.
  connect(copy, &QPushButton::clicked, this,
          [text] { QGuiApplication::clipboard()->setText(text); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  field->setFocus();
}

}  // namespace ui
