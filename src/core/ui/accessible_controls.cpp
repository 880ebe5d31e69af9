/*
 * Replaces Qt's accessible view of choice boxes and of marked labels through a factory, and makes
 * marked buttons click on Enter. InstallAccessibleControls registers OurFactory once; Qt then asks
 * it for an interface when a widget is queried, and it answers only for QComboBox objects and for
 * labels carrying the value-label property, leaving every other widget to Qt. ComboAccessible
 * builds one ComboItemAccessible per row on demand, registers it with QAccessible and keeps its id
 * in items_, so a row keeps handing out the same interface. NameByCaption sets that property and
 * drops any interface made earlier, so the factory is asked again.
 */
#include "core/ui/accessible_controls.h"

#include <map>
#include <mutex>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QTextDocument>

namespace tago {
namespace {

// OurFactory reads this property when an interface is created, so it must be set before the label
// is first queried, or the earlier interface dropped as NameByCaption does.
constexpr const char* kValueLabelProperty = "tagoValueLabel";
// Marks a button that already carries an EnterPresses filter, so repeated PressOnEnter calls add
// no second filter.
constexpr const char* kPressOnEnterProperty = "tagoPressOnEnter";

class EnterPresses : public QObject {
  public:
    using QObject::QObject;

  protected:
    // Consumes Return or keypad Enter and clicks the enabled button it watches; every other event,
    // a disabled button or a non-button passes on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Masking out KeypadModifier lets keypad Enter, which carries that flag, count, while
        // Shift, Ctrl or Alt with Enter still pass through.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->isEnabled()) return false;
        button->click();
        return true;
    }
};

// Accessible rectangles are in screen coordinates; only the top-left corner is mapped and the size
// is kept.
QRect GlobalRect(const QWidget* widget, const QRect& local) {
    return {widget->mapToGlobal(local.topLeft()), local.size()};
}

// The popup counts as open only while the box's view widget is visible.
bool ListShown(const QComboBox& box) {
    return box.view() != nullptr && box.view()->isVisible();
}

// One entry of a choice box. Pressing it makes it the box's entry the way a pick from the open
// list does: the box's index changes and "activated" follows.
class ComboItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
  public:
    // The box is held through a QPointer, so the entry turns invalid instead of pointing at a
    // destroyed box.
    ComboItemAccessible(QComboBox* box, int row) : box_(box), row_(row) {}

    // An entry also turns invalid when its row falls past the end: the entry for row 5 is invalid
    // once the box holds 5 items.
    bool isValid() const override { return box_ && row_ < box_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* box = parent();
        return box != nullptr ? box->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return box_ ? QAccessible::queryAccessibleInterface(box_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (!isValid() || kind != QAccessible::Name) return {};
        // Product entries pad the name to the code with a long run of blanks.
        return box_->itemText(row_).simplified();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // While the list is open, the row's rectangle in the view's viewport, mapped to the screen;
    // while closed the entry has no place of its own, so the whole box's rectangle stands in.
    QRect rect() const override {
        if (!isValid()) return {};
        if (ListShown(*box_)) {
            QAbstractItemView* view = box_->view();
            const QModelIndex index =
                view->model()->index(row_, box_->modelColumn(), view->rootIndex());
            return GlobalRect(view->viewport(), view->visualRect(index));
        }
        return GlobalRect(box_, box_->rect());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    // Offscreen while the list is closed; disabled when either the box or the entry's own model
    // item is disabled.
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        state.selected = box_->currentIndex() == row_;
        state.offscreen = !ListShown(*box_);
        state.invisible = !box_->isVisible();
        state.disabled = !box_->isEnabled() || !Enabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    QStringList actionNames() const override {
        if (!isValid() || !box_->isEnabled() || !Enabled()) return {};
        return {pressAction()};
    }
    // The popup is closed before the index changes, as a pick from the list would. activated and
    // textActivated are sent only if the index really ended at row, since a handler of the index
    // change may set it elsewhere; the box pointer is checked again between steps because such
    // handlers may destroy the box.
    void doAction(const QString& action) override {
        if (action != pressAction() || !isValid() || !box_->isEnabled() || !Enabled()) return;
        QComboBox* box = box_.data();
        const int row = row_;
        box->hidePopup();
        box->setCurrentIndex(row);
        // The box may be gone once a handler of the pick has run.
        if (box_ && box->currentIndex() == row) {
            emit box->activated(row);
            if (box_) emit box->textActivated(box->itemText(row));
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

  private:
    // Only a QStandardItemModel can mark an entry disabled here; any other model, or a row without
    // an item, counts as enabled.
    bool Enabled() const {
        const auto* model = qobject_cast<const QStandardItemModel*>(box_->model());
        if (model == nullptr) return true;
        const QStandardItem* item = model->item(row_, box_->modelColumn());
        return item == nullptr || item->isEnabled();
    }

    QPointer<QComboBox> box_;
    const int row_;
};

class ComboAccessible : public QAccessibleWidget {
  public:
    explicit ComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    // Deletes the entry interfaces it registered that Qt still holds; ids that no longer resolve
    // are skipped.
    ~ComboAccessible() override {
        for (const auto& [row, id] : items_)
            if (QAccessible::accessibleInterface(id) != nullptr)
                QAccessible::deleteAccessibleInterface(id);
    }

    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                // The name set on the box, else the caption attached to it.
                return QAccessibleWidget::text(kind).trimmed();
            case QAccessible::Value:
                // An editable box reports what is typed in its line edit, else the shown entry;
                // simplified collapses the padding blanks of product entries.
                return (Box()->isEditable() && Box()->lineEdit() != nullptr
                            ? Box()->lineEdit()->text()
                            : Box()->currentText())
                    .simplified();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
    // Only an editable box takes a written value, into its line edit; everything else goes to the
    // base class.
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind == QAccessible::Value && Box()->isEditable() && Box()->lineEdit() != nullptr)
            Box()->lineEdit()->setText(text);
        else
            QAccessibleWidget::setText(kind, text);
    }
    // Expanded and collapsed follow the open popup; editable and readOnly are always opposite.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.expanded = ListShown(*Box());
        state.collapsed = !state.expanded;
        state.editable = Box()->isEditable();
        state.readOnly = !Box()->isEditable();
        return state;
    }

    int childCount() const override { return Box()->count(); }
    // Reuses the cached interface of a row while Qt still resolves its id; otherwise builds a new
    // one and registers it, replacing the stale id. The map is mutable because Qt asks for
    // children through const methods.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= Box()->count()) return nullptr;
        const auto known = items_.find(index);
        if (known != items_.end())
            if (QAccessibleInterface* item = QAccessible::accessibleInterface(known->second))
                return item;
        auto* item = new ComboItemAccessible(Box(), index);
        items_[index] = QAccessible::registerAccessibleInterface(item);
        return item;
    }
    // A cached entry whose row now lies past the box's count reports -1, matching its isValid.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (const auto& [row, id] : items_)
            if (QAccessible::accessibleInterface(id) == child)
                return row < Box()->count() ? row : -1;
        return -1;
    }
    // Hit testing works only on the open list: the screen point is mapped into the viewport and
    // the row under it is looked up.
    QAccessibleInterface* childAt(int x, int y) const override {
        if (!ListShown(*Box())) return nullptr;
        QAbstractItemView* view = Box()->view();
        const QModelIndex index = view->indexAt(view->viewport()->mapFromGlobal(QPoint(x, y)));
        return index.isValid() ? child(index.row()) : nullptr;
    }

    QStringList actionNames() const override { return {showMenuAction(), setFocusAction()}; }
    // Show-menu and press both toggle the popup, closing it if open and opening it otherwise;
    // set-focus and other actions go to the base class.
    void doAction(const QString& action) override {
        if (action == showMenuAction() || action == pressAction()) {
            if (ListShown(*Box()))
                Box()->hidePopup();
            else
                Box()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    // Row to registered interface id, filled lazily by child().
    mutable std::map<int, QAccessible::Id> items_;
};

// A label read as caption and value.
class ValueLabelAccessible : public QAccessibleWidget {
  public:
    explicit ValueLabelAccessible(QLabel* label)
        : QAccessibleWidget(label, QAccessible::StaticText) {}

    // Name is the caption NameByCaption stored; Value is the shown text, kept as is for plain-text
    // labels, otherwise passed through QTextDocument to strip markup, then simplified.
    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const QLabel*>(widget());
        if (kind == QAccessible::Name) return label->accessibleName().trimmed();
        if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
        if (label->textFormat() == Qt::PlainText) return label->text().simplified();
        QTextDocument document;
        document.setHtml(label->text());
        return document.toPlainText().simplified();
    }
};

// Returning nullptr leaves the object to Qt's own interfaces.
QAccessibleInterface* OurFactory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) return nullptr;
    if (className == QLatin1String("QComboBox"))
        if (auto* box = qobject_cast<QComboBox*>(object)) return new ComboAccessible(box);
    if (object->property(kValueLabelProperty).toBool())
        if (auto* label = qobject_cast<QLabel*>(object)) return new ValueLabelAccessible(label);
    return nullptr;
}

}  // namespace

// call_once keeps the factory from being installed twice when both the client and the tests call
// this.
void InstallAccessibleControls() {
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(&OurFactory); });
}

// Every '&' is removed, so a mnemonic caption like "&Total" is read as "Total".
void NameByCaption(QLabel* label, const QString& caption) {
    label->setAccessibleName(QString(caption).remove('&').trimmed());
    label->setProperty(kValueLabelProperty, true);
    // An interface handed out before this (the plain label's) goes, so the next question gets
    // this one.
    if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(label);
        known != nullptr && dynamic_cast<ValueLabelAccessible*>(known) == nullptr)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
}

// The filter is parented to the button, so it is destroyed with it.
void PressOnEnter(QAbstractButton* button) {
    if (button->property(kPressOnEnterProperty).toBool()) return;
    button->setProperty(kPressOnEnterProperty, true);
    button->installEventFilter(new EnterPresses(button));
}

}  // namespace tago
