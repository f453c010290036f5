// SPDX-License-Identifier: MIT
#include "controls/label.h"

#include <QLabel>
#include <QTimer>

#include "controls/access/accessible.h"
#include "controls/access/interface_factory.h"
#include "controls/base/look.h"

namespace {

// Shows a caption in a QLabel and presents it to assistive technology, alone or as one piece of a
// sentence split over several labels. The first label of a chain holds the others, so a new
// caption in a follower goes through Lead() to that label's ChainChanged, which rebuilds the
// joined text, stores it on the described control and announces it. The accessible classes copy no
// text but ask the TLabel at each query. They reach it through the widget's owner reference, since
// Qt hands the factory just a QObject.
class LabelWidget : public QLabel {
public:
    LabelWidget(TLabel& owner, QWidget* parent) : QLabel(parent), owner(owner) {}
    TLabel& owner;
};

// Text in the grey of disabled controls reads as unavailable.
bool Greyed(const TLabel& label) {
    return label.Font().Color() == clGrayText;
}

// The notice of a chain that announces its changes: the chain's whole text,
// shown to assistive technology each time the text changes.
class NoticeAccessible : public Accessibility::NoticePart {
public:
    NoticeAccessible(LabelWidget* label) : NoticePart(label), label_(label->owner) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? QString::fromStdString(label_.ReadText()) : QString();
    }
    QRect rect() const override { return ToScreen(Widget()->rect()); }

private:
    const TLabel& label_;
};

class LabelAccessible : public QAccessibleWidget {
public:
    explicit LabelAccessible(LabelWidget* label)
        : QAccessibleWidget(label, QAccessible::StaticText), label_(label->owner) {}

    // child() tests the same condition, so the count and the child offered agree as describes_ is
    // set or cleared.
    int childCount() const override { return label_.Announces() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !label_.Announces()) {
            return nullptr;
        }
        auto* widget = static_cast<LabelWidget*>(this->widget());
        return notice_.At(0, [widget] { return new NoticeAccessible(widget); });
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return notice_.IndexOf(child);
    }

    QString text(QAccessible::Text t) const override {
        // A follower gives no name, because its lead already reads those words; its own piece is
        // offered as the description. Accessible text set on the widget itself wins in both cases.
        const bool follows = label_.Lead() != &label_;
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return follows ? QString() : QString::fromStdString(label_.ReadText());
        }
        if (t == QAccessible::Description && follows &&
            widget()->accessibleDescription().isEmpty()) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    // Qt finds a labelled control's label by its buddy; the label names it.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override {
        QList<QPair<QAccessibleInterface*, QAccessible::Relation>> found =
            QAccessibleWidget::relations(match);
        QWidget* buddy = static_cast<QLabel*>(widget())->buddy();
        // match is a mask of relations, so the buddy is added just when this one is asked for.
        if ((match & QAccessible::Labelled) != 0 && buddy != nullptr) {
            if (QAccessibleInterface* named = QAccessible::queryAccessibleInterface(buddy)) {
                found.append({named, QAccessible::Labelled});
            }
        }
        return found;
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        // Grey text adds to the widget's own disabled state and does not replace it: a disabled
        // label in black still reads as disabled.
        state.disabled = state.disabled || Greyed(label_);
        return state;
    }

private:
    const TLabel& label_;
    Accessibility::Parts<1> notice_;
};

}  // namespace

TLabel::TLabel(TWinControl* parent)
    : TControl(parent, new LabelWidget(*this, parent->ClientWidget())) {
    Accessibility::InstallInterface<LabelWidget, LabelAccessible>();
    greyed_ = Greyed(*this);
    auto* label = static_cast<QLabel*>(Widget());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setAutoFillBackground(true);
    label->setContentsMargins(0, 0, 0, 0);
    StackUnderWindowedSiblings();
    ApplyLook();
}

void TLabel::SetFocusControl(TWinControl* control) {
    auto* label = static_cast<QLabel*>(Widget());
    QWidget* buddy = control != nullptr ? control->Widget() : nullptr;
    if (label->buddy() == buddy) {
        return;
    }
    label->setBuddy(buddy);
}

void TLabel::ReadAfter(TLabel* previous) {
    // Chains stay one level deep: a label that already follows or leads is refused, so a lead has
    // no lead of its own. Labels must therefore join from front to back; once c follows b, b can
    // no longer follow a.
    if (previous == nullptr || previous == this || lead_ != nullptr || !followers_.empty()) {
        return;
    }
    // previous may be a follower itself: if b follows a, c.ReadAfter(b) adds c to a's list, after
    // b.
    lead_ = const_cast<TLabel*>(previous->Lead());
    lead_->followers_.push_back(this);
    lead_->ChainChanged();
}

void TLabel::SetDescribes(TControl* control) {
    if (describes_ == control) {
        return;
    }
    describes_ = control;
    ChainChanged();
}

std::string TLabel::ReadText() const {
    std::string text;
    const auto add = [&text](const std::string& caption) {
        // simplified() trims the ends and collapses inner white space, so "Used: ", "" and " 5 MB"
        // join as "Used: 5 MB", with no gap for the blank one.
        const QString part = QString::fromStdString(caption).simplified();
        if (!part.isEmpty()) {
            text += (text.empty() ? "" : " ") + part.toStdString();
        }
    };
    add(caption_);
    for (const TLabel* follower : followers_) {
        // isHidden() stays false when just a parent is out of sight, so the chain keeps its whole
        // text on a page that is not in front.
        if (!follower->Widget()->isHidden()) {
            add(follower->caption_);
        }
    }
    return text;
}

void TLabel::SetCaption(const std::string& caption) {
    // Writing the same text again costs no resize and raises no notice.
    if (caption == caption_) {
        return;
    }
    caption_ = caption;
    static_cast<QLabel*>(Widget())->setText(QString::fromStdString(caption));
    AdjustSize();
    const_cast<TLabel*>(Lead())->ChainChanged();
}

// The described control's text is updated even when no assistive technology runs, so that it is
// right when one starts later; the events after it are sent just while one is active.
void TLabel::ChainChanged() {
    if (followers_.empty() && describes_ == nullptr) {
        return;
    }
    const QString text = QString::fromStdString(ReadText());
    if (describes_ != nullptr && describes_->Widget()->accessibleDescription() != text) {
        describes_->Widget()->setAccessibleDescription(text);
    }
    if (!QAccessible::isActive()) {
        return;
    }
    Accessibility::Announce(QAccessibleEvent(Widget(), QAccessible::NameChanged));
    // One notice for the captions a handler sets together, once they are all set;
    // none for a chain out of sight.
    if (describes_ != nullptr && !noticePending_ && Widget()->isVisible()) {
        noticePending_ = true;
        // A delay of 0 runs this once control is back in the event loop, and noticePending_ folds
        // the changes made until then into it. With Widget() as context, the call is dropped if
        // the widget is destroyed first.
        QTimer::singleShot(0, Widget(), [this] {
            noticePending_ = false;
            QAccessibleInterface* label = QAccessible::queryAccessibleInterface(Widget());
            // describes_ may have been cleared since the timer was set; LabelAccessible then has
            // no child to announce.
            if (QAccessibleInterface* notice = label != nullptr ? label->child(0) : nullptr) {
                Accessibility::Announce(QAccessibleEvent(notice, QAccessible::ObjectShow));
            }
        });
    }
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    // Replaces the width and height just given, so of the four values the position is what lasts.
    AdjustSize();
}

void TLabel::ApplyLook() {
    TControl::ApplyLook();
    // The width is measured in the current font, so a new look needs a new size.
    AdjustSize();
    // Greyed text reads as not enabled, the way the eye reads it.
    if (greyed_ != Greyed(*this)) {
        greyed_ = !greyed_;
        if (QAccessible::isActive()) {
            // The bits set here say which states changed, not their new values; a reader gets
            // those from state().
            QAccessible::State changed;
            changed.disabled = true;
            Accessibility::Announce(QAccessibleStateChangeEvent(Widget(), changed));
        }
    }
}

// Auto-size: the width of the caption, one line high, growing to the right.
void TLabel::AdjustSize() {
    const QFontMetrics metrics(Widget()->font());
    const int width = metrics.horizontalAdvance(QString::fromStdString(caption_));
    Widget()->resize(width, kTextHeight);
}
