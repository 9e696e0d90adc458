/*
 * Asks for an item-search request in a modal dialog whose choices and text history are kept in the
 * settings store. FormShow loads the choices and the history, btnOKClick saves them and keeps the
 * confirmed text, and Result turns that text and the choices into the request for the list's kind.
 */
#include "SrchItem.h"

#include "FormUtils.h"
#include "MotionColourer.h"
#include "QtText.h"

#include <QApplication>

namespace quillon {

TfrmSrchItem::TfrmSrchItem(TSettingsStore& Store, QWidget* parent) : TSearchDialog(Store, parent) {
    setupUi(this);
    WireControls({chkMatchCase, chkWholeWord, chkRegExp, chkAimai}, btnOK, btnCancel);
}

// The request is emptied before the dialog runs, so a cancelled dialog leaves no text in it.
bool TfrmSrchItem::Execute(TSettingsStore& Store, int ListKind, TItemSearchRequest& Request) {
    Request.ItemText.clear();
    Request.ItemKind = mtMotionNum;
    Request.ItemOptions = 0;
    // The active window is the dialog's parent, so the dialog shows over it; the dialog lives only
    // for this call.
    TfrmSrchItem dialog(Store, QApplication::activeWindow());
    dialog.exec();
    return dialog.Result(ListKind, Request);
}

bool TfrmSrchItem::Result(int ListKind, TItemSearchRequest& Request) const {
    if (result() != Accepted || FText.isEmpty()) return false;
    const TItemSearchOptions choices = Choices();
    Request.ItemText = ToCp932(FText);
    // The field that is searched depends on both the token choice and ListKind, so the same radio
    // button can mean a different field in a different kind of list.
    Request.ItemKind = static_cast<std::uint8_t>(ItemKindOfChoice(ListKind, choices.SearchToken));
    Request.ItemOptions = ItemOptionsOf(choices);
    Request.ItemDirection = ItemDirectionOf(choices.Direction);
    return true;
}

TItemSearchOptions TfrmSrchItem::Choices() const {
    return {chkWholeWord->isChecked(), chkMatchCase->isChecked(), chkRegExp->isChecked(), chkAimai->isChecked(),
            chkSubString->isChecked(), ItemIndex(rgpTokens),      ItemIndex(rgpDirection)};
}

void TfrmSrchItem::ShowChoices(const TItemSearchOptions& Options) {
    chkWholeWord->setChecked(Options.WholeWord);
    chkMatchCase->setChecked(Options.MatchCase);
    chkRegExp->setChecked(Options.RegExp);
    chkAimai->setChecked(Options.Fuzzy);
    chkSubString->setChecked(Options.SubString);
    SetItemIndex(rgpTokens, Options.SearchToken);
    SetItemIndex(rgpDirection, Options.Direction);
    // A regular expression rules out whole-word matching, and fuzzy matching is offered only
    // together with one.
    chkWholeWord->setEnabled(!Options.RegExp);
    chkAimai->setEnabled(Options.RegExp);
    // Whole word stored beside the regular expression would leave both boxes ticked and disabled.
    if (Options.RegExp) chkRegExp->setEnabled(true);
}

void TfrmSrchItem::FormShow() {
    // A text confirmed in an earlier showing must not count for this one.
    FText.clear();
    ShowChoices(ReadItemSearchOptions(FStore));
    ComboBox1->clear();
    for (const std::string& text : ReadItemHistory(FStore)) ComboBox1->addItem(QStr(text));
    // The newest history entry is preselected; an empty history leaves no entry selected.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1->setFocus();
}

void TfrmSrchItem::btnOKClick() {
    const QString text = ComboBox1->currentText();
    // An empty text saves the choices but leaves FText empty, so Result reports no request.
    if (text.isEmpty()) {
        WriteItemSearchOptions(FStore, Choices());
        return;
    }
    FText = text;
    std::vector<std::string> history;
    // The history is rebuilt from the combo's entries plus the confirmed text, and the combo is
    // refilled from it with its first entry selected.
    for (const QString& item : ComboItems(ComboBox1)) history.push_back(StdStr(item));
    AddItemHistory(history, StdStr(text));
    ComboBox1->clear();
    for (const std::string& item : history) ComboBox1->addItem(QStr(item));
    ComboBox1->setCurrentIndex(0);
    WriteItemSearchOptions(FStore, Choices());
    WriteItemHistory(FStore, history);
}

} // namespace quillon
