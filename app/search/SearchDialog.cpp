// The common part of the Find and Replace dialogs.
#include "app/search/SearchDialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "app/search/KeyUpWatcher.h"
#include "app/search/SearchHistory.h"
#include "app/search/SearchHost.h"
#include "platform/editor/EditorControl.h"
#include "platform/editor/EditorModel.h"
#include "platform/ui/UserInterface.h"

namespace {

// Fixed offsets of the layout, in pixels.
constexpr int kLabelLeft = 8;
constexpr int kLabelGap = 4;  // least room between a label and its box
constexpr int kFirstRowTop = 6;
constexpr int kRowPitch = 24;  // top of one text box to the next
constexpr int kRowGap = 2;     // least room below a text box
constexpr int kComboHeight = 21;
constexpr int kGroupsLeft = 6;
constexpr int kGroupGap = 5;  // between the option and direction boxes
// Arrange also subtracts this from the metrics to find the gap above the buttons, so a change here
// moves the buttons as well as resizing the groups.
constexpr int kGroupHeight = 75;
constexpr int kGroupInnerLeft = 8;    // an option's left edge in its group
constexpr int kGroupInnerBottom = 3;  // below the last option, for the frame
constexpr int kRightMargin = 6;       // right of the text boxes and the direction box
constexpr int kButtonWidth = 78;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 4;
constexpr int kButtonsRightMargin = 7;
constexpr int kExtrasGap = 12;  // between the added options, and above them

// Sized in pixels like the offsets above, so that text and layout share one unit.
QFont DialogFont() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(11);
  return font;
}

QGroupBox* MakeGroup(QWidget* parent, const QString& title, const char* name) {
  auto* group = new QGroupBox(title, parent);
  group->setObjectName(QString::fromLatin1(name));
  return group;
}

// Adds a control to a group made by MakeGroup, below the ones made so far.
template <class T>
T* AddToGroup(QGroupBox* group, const QString& caption, const char* name) {
  auto* control = new T(caption, group);
  control->setObjectName(QString::fromLatin1(name));
  return control;
}

// A group's options stand one under the other right below its title, as the boxes were
// drawn: a layout would add the style's spacing, and three options would no longer fit
// the option box's 75 pixels.
QList<QAbstractButton*> GroupOptions(const QGroupBox* group) {
  // Children come back in the order they were made, which is therefore their order on the screen.
  // Asking for QAbstractButton covers check boxes and radio buttons alike.
  return group->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
}

int GroupTitleHeight(const QGroupBox* group) {
  // Measured from the group's own font, so the options move down when the title grows.
  return QFontMetrics(group->font()).height() + 1;
}

// The tallest option sets the height of every row in the group; a group without options gives 0.
int GroupRowHeight(const QGroupBox* group) {
  int row = 0;
  for (const QAbstractButton* option : GroupOptions(group))
    row = std::max(row, option->sizeHint().height());
  return row;
}

// The least size that shows the title and all options uncut. With a title height of 15 and three
// rows of 19 the height is 15 + 57 + 3 = 75, just the standard group; rows of 20 need 78, and
// Arrange then makes both groups taller.
QSize GroupNeeds(const QGroupBox* group) {
  int width = group->minimumSizeHint().width();
  for (const QAbstractButton* option : GroupOptions(group))
    width = std::max(width, 2 * kGroupInnerLeft + option->sizeHint().width());
  const auto rows = static_cast<int>(GroupOptions(group).size());
  return {width, GroupTitleHeight(group) + rows * GroupRowHeight(group) + kGroupInnerBottom};
}

// Needs the group's final width, so Arrange calls it only after setting the group's geometry.
void PlaceGroupOptions(QGroupBox* group) {
  const int top = GroupTitleHeight(group);
  const int row = GroupRowHeight(group);
  int i = 0;
  for (QAbstractButton* option : GroupOptions(group))
    option->setGeometry(kGroupInnerLeft, top + row * i++, group->width() - 2 * kGroupInnerLeft,
                        row);
}

}  // namespace

// Builds the controls common to both dialogs without placing them. A derived constructor adds its
// own rows and options, then its action button, and calls Arrange at the end.
TSearchDialog::TSearchDialog(TSearchHost& host, const QString& caption, const QString& findCaption)
    : QDialog(host.SearchBox()->window(), Qt::Dialog | Qt::CustomizeWindowHint |
                                              Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                              Qt::MSWindowsFixedSizeDialogHint),
      m_host(host) {
  setWindowTitle(caption);
  setFont(DialogFont());
  setModal(true);
  // Made before any control, since AddTextBox, AddOption and WatchKeys all use it.
  m_keys = new TKeyUpWatcher(this, [this](int key) { FindKeyUp(key); });

  Find = AddTextBox(FindLabel, findCaption, "Find");
  // Can fire before the derived class has made its action button, which is why FindChange tests
  // for null.
  connect(Find, &QComboBox::editTextChanged, this, [this] { FindChange(); });

  BoxOptions = MakeGroup(this, QStringLiteral("Options"), "BoxOptions");
  BoxOptionsWhole = AddOption(QStringLiteral("Whole Words Only"), "BoxOptionsWhole");
  BoxOptionsCase = AddOption(QStringLiteral("Match Exact Case"), "BoxOptionsCase");
  BoxDirection = MakeGroup(this, QStringLiteral("Direction"), "BoxDirection");
  BoxDirectionBackwards =
      AddToGroup<QRadioButton>(BoxDirection, QStringLiteral("Backwards"), "BoxDirectionBackwards");
  BoxDirectionForwards =
      AddToGroup<QRadioButton>(BoxDirection, QStringLiteral("Forwards"), "BoxDirectionForwards");
  BoxDirectionForwards->setChecked(true);
  WatchKeys(BoxDirectionBackwards);
  WatchKeys(BoxDirectionForwards);

  BtnClose = new QPushButton(QStringLiteral("Close"), this);
  BtnClose->setObjectName(QStringLiteral("BtnClose"));
  connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
  WatchKeys(BtnClose);

  // These two are children of the dialog and not of BoxOptions, so GroupOptions does not count
  // them and the option box keeps its height.
  BoxRegularExpression = new QCheckBox(QStringLiteral("Regular Expression"), this);
  BoxRegularExpression->setObjectName(QStringLiteral("BoxRegularExpression"));
  BoxWrapAround = new QCheckBox(QStringLiteral("Wrap Around"), this);
  BoxWrapAround->setObjectName(QStringLiteral("BoxWrapAround"));
  for (QCheckBox* box : {BoxRegularExpression, BoxWrapAround}) WatchKeys(box);
}

// Sets the caller's label pointer and returns the box. The order of the calls is the order of the
// rows from top to bottom and of the boxes in the tab order, as both are read from m_rows.
QComboBox* TSearchDialog::AddTextBox(QLabel*& label, const QString& caption, const char* name) {
  label = new QLabel(caption, this);
  label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
  auto* box = new QComboBox(this);
  box->setObjectName(QString::fromLatin1(name));
  SearchHistory::Prepare(*box);
  WatchKeys(box);
  m_rows.emplace_back(label, box);
  return box;
}

QCheckBox* TSearchDialog::AddOption(const QString& caption, const char* name) {
  QCheckBox* option = AddToGroup<QCheckBox>(BoxOptions, caption, name);
  WatchKeys(option);
  return option;
}

// As the default button it is the one Enter presses. FindChange runs at once to give it the right
// state from the start: disabled while the Find box is empty.
QPushButton* TSearchDialog::AddActionButton(const QString& caption, const char* name) {
  m_actionButton = new QPushButton(caption, this);
  m_actionButton->setObjectName(QString::fromLatin1(name));
  m_actionButton->setDefault(true);
  WatchKeys(m_actionButton);
  FindChange();
  return m_actionButton;
}

// All controls share one watcher and its set of pressed keys. A release that travels from a
// control up to the dialog meets the filter twice, but the first pass removes the key from the
// set, so FindKeyUp runs once.
void TSearchDialog::WatchKeys(QWidget* widget) {
  m_keys->Watch(widget);
}

// Treats the metrics as least sizes and grows from them where the font or style needs more room.
// The action button must exist by now.
void TSearchDialog::Arrange(const TMetrics& metrics) {
  // Kept unchanged for changeEvent. Each new layout starts from these figures and not from the
  // last result, so repeated font changes do not add up.
  m_metrics = metrics;
  // The text boxes start right of the widest label and keep their width.
  int labelWidth = 0;
  int comboHeight = kComboHeight;
  for (const auto& [label, box] : m_rows) {
    labelWidth = std::max(labelWidth, label->sizeHint().width());
    comboHeight = std::max(comboHeight, box->sizeHint().height());
  }
  // A wider label takes its room from the text boxes, which keep the right edge while they
  // stay as wide as they need; only then does the dialog grow.
  const int comboLeft = std::max(metrics.comboLeft, kLabelLeft + labelWidth + kLabelGap);
  int comboWidthLeast = 0;
  for (const auto& row : m_rows)
    comboWidthLeast = std::max(comboWidthLeast, row.second->minimumSizeHint().width());
  // With a client width of 337 and boxes starting at 60, they are 337 - 6 - 60 = 271 wide. A label
  // of 70 moves the start to 8 + 70 + 4 = 82 and leaves 249.
  const int comboWidth = std::max(metrics.clientWidth - kRightMargin - comboLeft, comboWidthLeast);
  // Boxes 21 high keep the pitch of 24; at 26 high the rows need 28.
  const int pitch = std::max(kRowPitch, comboHeight + kRowGap);
  const int rows = static_cast<int>(m_rows.size());
  // Two rows of standard height end at 6 + 24 + 21 = 51, so groups at 54 stay put. With boxes 26
  // high the rows end at 60 and the groups move to 62.
  const int rowsBottom = kFirstRowTop + (rows - 1) * pitch + comboHeight;
  // The boxes below move down only when the rows would come too close to them.
  const int groupsTop = std::max(metrics.groupsTop, rowsBottom + kRowGap);
  const QSize optionsNeed = GroupNeeds(BoxOptions);
  const QSize directionNeed = GroupNeeds(BoxDirection);
  const int groupHeight = std::max({kGroupHeight, optionsNeed.height(), directionNeed.height()});
  const int optionsWidth = std::max(metrics.optionsWidth, optionsNeed.width());
  const int directionLeft = kGroupsLeft + optionsWidth + kGroupGap;
  const int directionWidth = std::max(metrics.directionWidth, directionNeed.width());

  // The widest of the three demands wins. Text boxes and direction box are then stretched to the
  // right margin, while the option box keeps its own width.
  const int clientWidth = std::max({metrics.clientWidth, comboLeft + comboWidth + kRightMargin,
                                    directionLeft + directionWidth + kRightMargin});
  for (int i = 0; i < rows; ++i) {
    const auto& [label, box] = m_rows[static_cast<size_t>(i)];
    const int top = kFirstRowTop + i * pitch;
    // The label is as high as its box, so centring it vertically lines the two texts up.
    label->setGeometry(kLabelLeft, top, comboLeft - kLabelLeft, comboHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    box->setGeometry(comboLeft, top, clientWidth - kRightMargin - comboLeft, comboHeight);
  }
  BoxOptions->setGeometry(kGroupsLeft, groupsTop, optionsWidth, groupHeight);
  BoxDirection->setGeometry(directionLeft, groupsTop, clientWidth - kRightMargin - directionLeft,
                            groupHeight);
  PlaceGroupOptions(BoxOptions);
  PlaceGroupOptions(BoxDirection);

  // Both buttons take the larger of their needs, so they stay equal in size.
  const int buttonWidth =
      std::max({kButtonWidth, m_actionButton->sizeHint().width(), BtnClose->sizeHint().width()});
  const int buttonHeight =
      std::max({kButtonHeight, m_actionButton->sizeHint().height(), BtnClose->sizeHint().height()});
  // Keeps the gap the metrics leave below a standard group: for groups at 54 and buttons at 138 it
  // is 138 - 54 - 75 = 9, whatever the groups' real height and position.
  const int buttonsTop =
      groupsTop + groupHeight + (metrics.buttonsTop - metrics.groupsTop - kGroupHeight);
  // Placed from the right edge inwards, so a wider dialog carries both buttons along.
  const int closeLeft = clientWidth - kButtonsRightMargin - buttonWidth;
  BtnClose->setGeometry(closeLeft, buttonsTop, buttonWidth, buttonHeight);
  m_actionButton->setGeometry(closeLeft - kButtonGap - buttonWidth, buttonsTop, buttonWidth,
                              buttonHeight);
  const int bottomMargin = metrics.clientHeight - metrics.buttonsTop - kButtonHeight;
  // The added options stand in a row of their own under the buttons, so every classic
  // control keeps its place; in one row where it fits, else one below the other.
  const QList<QCheckBox*> extras = {BoxRegularExpression, BoxWrapAround};
  int rowWidth = kGroupsLeft;
  for (QCheckBox* box : extras) rowWidth += box->sizeHint().width() + kExtrasGap;
  // The sum holds a gap after the last box too, which is taken off before the right margin is
  // added. Widths of 120 and 90 give 6 + 132 + 102 = 240, so 234 pixels are needed.
  const bool oneRow = rowWidth - kExtrasGap + kRightMargin <= clientWidth;
  int x = kGroupsLeft;
  int y = buttonsTop + buttonHeight + kExtrasGap / 2;
  int bottom = y;
  for (QCheckBox* box : extras) {
    const QSize hint = box->sizeHint();
    // x is still at the left edge only for the first box, so that one stays on the first line and
    // the next drops below it.
    if (!oneRow && x != kGroupsLeft) {
      x = kGroupsLeft;
      y = bottom;
    }
    box->setGeometry(x, y, hint.width(), hint.height());
    x += hint.width() + kExtrasGap;
    bottom = std::max(bottom, y + hint.height());
  }
  // Follows the lowest added option, with the margin the metrics leave below a button of standard
  // height.
  const int clientHeight = bottom + bottomMargin;
  setFixedSize(clientWidth, clientHeight);

  // Tab order follows the layout, whatever order the controls were made in.
  std::vector<QWidget*> order;
  for (const auto& row : m_rows) order.push_back(row.second);
  // Taken from the group itself, so an option added by a derived dialog gets its place without
  // being named here.
  for (QWidget* w : BoxOptions->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    order.push_back(w);
  order.insert(order.end(), {BoxDirectionBackwards, BoxDirectionForwards, m_actionButton,
                             BtnClose, BoxRegularExpression, BoxWrapAround});
  // Each call puts one widget right after another, so the pairs must be linked from front to back
  // to form a single chain.
  for (size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// Returns only when the dialog has been closed or hidden.
void TSearchDialog::ShowModal() {
  adjustPosition(parentWidget());
  exec();
}

// Runs at every showing, as the dialog may be reused: the previous text is selected, so typing
// replaces it. Find must be editable, since lineEdit() is null otherwise.
void TSearchDialog::FormActivate() {
  Find->lineEdit()->selectAll();
  Find->setFocus();
  FindChange();
}

void TSearchDialog::FindChange() {
  if (m_actionButton) m_actionButton->setEnabled(!Find->currentText().isEmpty());
}

// Gets only releases whose press a watched widget also saw, so an Esc that closed a message box
// does not close this dialog too.
void TSearchDialog::FindKeyUp(int key) {
  if (key == Qt::Key_Escape) close();
}

void TSearchDialog::BtnCloseClick() {
  close();
}

// Forwards has no flag of its own; it is the absence of soBackwards. Flags particular to one
// dialog are added by its own code.
TSearchOptions TSearchDialog::CheckedOptions() const {
  TSearchOptions options = 0;
  if (BoxOptionsCase->isChecked()) options |= soMatchCase;
  if (BoxOptionsWhole->isChecked()) options |= soWholeWord;
  if (BoxDirectionBackwards->isChecked()) options |= soBackwards;
  if (BoxRegularExpression->isChecked()) options |= soRegularExpression;
  if (BoxWrapAround->isChecked()) options |= soWrapAround;
  return options;
}

// UTF-8 bytes, which EditorReplaceText turns back into a QString for its question.
std::string TSearchDialog::FindText() const {
  return Find->currentText().toUtf8().toStdString();
}

// The disabled button already stops a click on empty text; this covers calls that reach the
// handler another way. On false the user has been told, and the caller just returns.
bool TSearchDialog::CheckFindText() {
  if (!Find->currentText().isEmpty()) return true;
  UserInterface().MessageBox(MessageParent(), TMsgKind::mtError,
                             QStringLiteral("Cannot search for empty text."), mbOK);
  return false;
}

void TSearchDialog::ShareWithSearchBox(const QString& text) {
  QComboBox* box = m_host.SearchBox();
  SearchHistory::Add(*box, text);
  // Set after the history is updated, so the box ends up showing this text whatever the update did
  // to its edit line.
  box->setEditText(text);
}

// The last step of a search: tells how it went, closes the dialog even when nothing was found, and
// returns to the editor. The editor may be null; with found at 0 the warning still appears.
void TSearchDialog::Finish(TEditorControl* editor, int found) {
  // A backward search passes the top and goes on from the bottom, hence the wording by direction.
  if (found > 0 && editor && editor->Model().SearchWrapped())
    m_host.SearchHint(BoxDirectionBackwards->isChecked()
                          ? QStringLiteral("Search wrapped to the bottom")
                          : QStringLiteral("Search wrapped to the top"));
  if (found == 0)
    UserInterface().MessageBox(MessageParent(), TMsgKind::mtWarning,
                               QStringLiteral("Search string not found!"), mbOK);
  close();
  // Comes after close(), because a modal dialog still open would keep the keyboard from the
  // editor's window.
  if (editor) editor->setFocus();
}

// A hidden dialog is no use as a parent, so once a search has hidden it the message belongs to the
// main window.
QWidget* TSearchDialog::MessageParent() {
  return isVisible() ? this : parentWidget();
}

void TSearchDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // After the base class has handled the event, so focus and selection are set last.
  FormActivate();
}

void TSearchDialog::keyPressEvent(QKeyEvent* event) {
  // Esc closes on its release (FindKeyUp), so that the release stays in this dialog.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TSearchDialog::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Without metrics there is no layout to redo: setFont in the constructor can bring a font change
  // here before the action button exists, and Arrange would then use a null pointer.
  if (event->type() == QEvent::FontChange && m_metrics) Arrange(*m_metrics);
}
