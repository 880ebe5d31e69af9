// A choice box as an assistive tool meets it: found by its caption, read by its entry, and an
// entry chosen through the tree exactly as a pick from the open list.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/accessible_controls.h"
#include "core/ui/widgets.h"

namespace tago {
namespace {

// Returns the accessibility node Qt provides for the widget; the tests assert it is not null
// before using it.
QAccessibleInterface* Node(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget);
}

// The box's child entry of that name, through the tree.
QAccessibleInterface* Entry(QAccessibleInterface* box, const QString& name) {
    // Walks the children by index and returns the first one whose accessible name matches. It
    // returns nullptr when none matches, which the callers turn into an assertion failure.
    for (int i = 0; i < box->childCount(); ++i)
        if (QAccessibleInterface* child = box->child(i);
            child != nullptr && child->text(QAccessible::Name) == name)
            return child;
    return nullptr;
}

// One shown window with two choice boxes named by different routes: one through FieldCaption with
// a mnemonic caption, the other through a plain QLabel buddy. Every widget is parented to root and
// is deleted with it.
struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&root);
        captioned = new QComboBox(&root);
        // The runs of spaces inside the first entry are expected to read as a single space ("PLN
        // POSTPAID 100001") in both the value and the entry names.
        captioned->addItems({"PLN POSTPAID                    100001",
                             "TELKOM                          100002", "PDAM"});
        layout->addWidget(FieldCaption("&Produk :", captioned, &root));
        layout->addWidget(captioned);
        labelled = new QComboBox(&root);
        labelled->addItems({"50.000", "100.000"});
        label = new QLabel("Nominal", &root);
        label->setBuddy(labelled);
        layout->addWidget(label);
        layout->addWidget(labelled);
        root.show();
    }
    QWidget root;
    QComboBox* captioned;
    QComboBox* labelled;
    QLabel* label;
};

TEST(AccessibleChoiceBoxTest, NamedByItsCaptionValuedByItsEntry) {
    Window w;
    struct Case {
        QComboBox* box;
        const char* name;
        const char* value;
    };
    // Both boxes must give the ComboBox role, the caption as name with its ampersand removed, the
    // current entry (index 0) as value, and one child per entry.
    for (const Case& c : {Case{w.captioned, "Produk :", "PLN POSTPAID 100001"},
                          Case{w.labelled, "Nominal", "50.000"}}) {
        QAccessibleInterface* box = Node(c.box);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->role(), QAccessible::ComboBox);
        EXPECT_EQ(box->text(QAccessible::Name), c.name);
        EXPECT_EQ(box->text(QAccessible::Value), c.value);
        EXPECT_EQ(box->childCount(), c.box->count());
    }
    // The label relation stays beside the name.
    const auto labels = Node(w.labelled)->relations(QAccessible::Label);
    // Exactly one label relation is expected, pointing at the QLabel itself.
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front().first->object(), w.label);
}

// A press through the entry's action interface must behave like a user pick. The index moves to 1,
// currentIndexChanged and activated each fire once with index 1, and the entry becomes selected.
TEST(AccessibleChoiceBoxTest, PressingAnEntryChoosesItAsAPickDoes) {
    Window w;
    QSignalSpy changed(w.captioned, &QComboBox::currentIndexChanged);
    QSignalSpy activated(w.captioned, &QComboBox::activated);
    QAccessibleInterface* box = Node(w.captioned);
    QAccessibleInterface* entry = Entry(box, "TELKOM 100002");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::ListItem);
    EXPECT_FALSE(entry->state().selected);
    QAccessibleActionInterface* actions = entry->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.captioned->currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 1);
    EXPECT_TRUE(entry->state().selected);
    EXPECT_EQ(box->text(QAccessible::Value), "TELKOM 100002");
    EXPECT_EQ(box->indexOfChild(entry), 1);
}

TEST(AccessibleChoiceBoxTest, ADisabledEntryOrBoxCannotBeChosen) {
    Window w;
    // A QComboBox's default model is a QStandardItemModel, so a single entry can be disabled; item
    // 2 is "PDAM".
    auto* model = qobject_cast<QStandardItemModel*>(w.captioned->model());
    ASSERT_NE(model, nullptr);
    model->item(2)->setEnabled(false);
    QAccessibleInterface* entry = Entry(Node(w.captioned), "PDAM");
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->state().disabled);
    // A disabled entry lists no actions, and pressing it anyway leaves index 0. A disabled box
    // likewise keeps index 0 when one of its enabled entries is pressed.
    EXPECT_TRUE(entry->actionInterface()->actionNames().isEmpty());
    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.captioned->currentIndex(), 0);

    w.labelled->setEnabled(false);
    QAccessibleInterface* other = Entry(Node(w.labelled), "100.000");
    ASSERT_NE(other, nullptr);
    other->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(w.labelled->currentIndex(), 0);
}

// After the list is cleared and refilled, the node held for the old third entry is invalid. The
// children reflect the single new entry, and asking past the end gives nullptr.
TEST(AccessibleChoiceBoxTest, EntriesFollowTheListWhenItIsFilledAgain) {
    Window w;
    QAccessibleInterface* box = Node(w.captioned);
    QAccessibleInterface* last = box->child(2);
    ASSERT_NE(last, nullptr);
    w.captioned->clear();
    w.captioned->addItems({"BPJS"});
    EXPECT_EQ(box->childCount(), 1);
    EXPECT_FALSE(last->isValid());
    EXPECT_EQ(box->child(0)->text(QAccessible::Name), "BPJS");
    EXPECT_EQ(box->child(1), nullptr);
}

// A shown amount is read by its caption, with the amount as the value.
TEST(AccessibleValueLabelTest, ReadByItsCaptionWithTheShownTextAsValue) {
    QWidget root;
    struct Case {
        const char* caption;
        const char* shown;
        Qt::TextFormat format;
        const char* value;
    };
    // The rich-text case shows that the value is the text without its markup; the "&" in a caption
    // is dropped from the name.
    const Case cases[] = {
        {"Sisa Plafon", "1.250.000", Qt::AutoText, "1.250.000"},
        {"&TOTAL TAGIHAN", "TOTAL : 45.500", Qt::PlainText, "TOTAL : 45.500"},
        {"SALDO", "<b>Rp 9.000</b>", Qt::RichText, "Rp 9.000"},
    };
    for (const Case& c : cases) {
        auto* label = new QLabel(&root);
        label->setTextFormat(c.format);
        // Asked for before it is named, as a tool walking a half-built window may do.
        ASSERT_NE(Node(label), nullptr);
        // The caption is set before the text, so the value must follow text set afterwards.
        NameByCaption(label, c.caption);
        label->setText(c.shown);
        QAccessibleInterface* node = Node(label);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name), QString(c.caption).remove('&')) << c.caption;
        EXPECT_EQ(node->text(QAccessible::Value), c.value) << c.caption;
    }
}

}  // namespace
}  // namespace tago
