/*
 * A modal form that collects the name, kind, number, marathon length and text of a new dictionary,
 * then checks and stores it. chooseType() fills the number row, the instruction and the file
 * button from the per-kind table typeLook(). loadFile() fills the text box from a file on disk.
 * save() builds a NewDictionary through dictionary(), asks CheckNewDictionary for a refusal, and
 * then calls CreateDictionary with a progress callback. reset() returns the form to no kind chosen
 * and a disabled editor after every save and cancel, and busy_ makes reject() ignore Отмена while
 * a load or a store is running.
 */
#include "modes/AddDictionaryWindow.h"

#include "app/AppContext.h"
#include "app/Style.h"
#include "modes/DictionaryTextBox.h"
#include "util/TextDecoding.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tesmi {

namespace {

const QString kCaption = QStringLiteral("Добавление словаря");
const QString kNameLabel = QStringLiteral("Название словаря:");
const QString kNameHint = QStringLiteral("Буквы и знаки подчеркивания, до 25 символов");
const QString kTypeBoxCaption = QStringLiteral("Тип словаря ");
const QString kDurationLabel = QStringLiteral("Продолжительность марафона:");
const QString kFileHint = QStringLiteral("Загрузить из файла");
const QString kFileFilter = QStringLiteral("текстовый файл (*.txt)");
const QString kLoadingCaption = QStringLiteral("Загрузка текста... %1%");
const QString kUnreadableFile = QStringLiteral("Не удалось прочитать файл \"%1\".");
const QString kNotTextFile =
    QStringLiteral("Файл \"%1\" не является текстом: в нем есть байты, которые не складываются в буквы.");
const QString kFileTooLarge = QStringLiteral("Файл \"%1\" слишком велик: загрузить можно файл до 64 Мб.");
// 64 × 1024 × 1024 = 67,108,864 bytes, compared with the file's size before anything is read.
constexpr qint64 kLargestFile = 64LL * 1024 * 1024;

// The order is binding: entry i is radio id i, row i of typeLook(), and the value cast to
// DictionaryType in dictionary().
const QStringList kTypeNames{QStringLiteral("Слова и фразы"), QStringLiteral("Тексты"), QStringLiteral("Книга"),
                             QStringLiteral("Книгомарафон"), QStringLiteral("Заучивание")};

// What choosing a kind shows; a preset of 0 leaves the number as it was.
struct TypeLook {
    QString numberLabel;
    int preset;
    QString unit;
    QString instruction;
    bool numberShown;
    bool durationShown;
};

// `index` is a radio id, from 0 to 4, and picks the row of the same position in the table below.
const TypeLook &typeLook(int index)
{
    static const QString textLength = QStringLiteral("Длина текста не менее");
    static const QString fragmentLength = QStringLiteral("Длина отрывка не менее");
    static const QString characters = QStringLiteral("символов");
    static const QString bookInstruction = QStringLiteral("Вставьте текст книги (либо загрузите книгу из файла).");
    // The second kind, Тексты, has a preset of 0 and a hidden number, so the spin box keeps
    // whatever it held. The fourth kind, Книгомарафон, shares the book's label and preset, but it
    // shows the marathon length in place of the number.
    static const TypeLook looks[] = {
        {textLength, 300, characters,
         QStringLiteral("Введите фразы, из которых будут составляться тексты заездов.\r\nДля перемешивания по словам "
                        "вводите каждое слово с новой строки."),
         true, false},
        {textLength, 0, characters,
         QStringLiteral("Вставьте цельные тексты, отделяемые пустой строкой. На протяжении одного\r\nтекста переноса "
                        "строки (абзаца) быть не должно"),
         false, false},
        {fragmentLength, 400, characters, bookInstruction, true, false},
        {fragmentLength, 400, characters, bookInstruction, false, true},
        {QStringLiteral("Ограничение по скорости: "), 500, QStringLiteral("зн/мин"),
         QStringLiteral("Вставьте тексты для заучивания, отделяемые пустой строкой. На протяжении \r\nодного текста "
                        "переноса строки (абзаца) быть не должно"),
         true, false},
    };
    return looks[index];
}

// The instructions are written with \r\n breaks. replace() works on the copy taken by value, so
// "одного\r\nтекста" comes back as two lines joined by a single \n.
QString shown(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// A left-aligned horizontal row. The trailing stretch keeps the parts at their natural width on
// the left, and the zero margins let nested rows line up with the form's edge.
QWidget *row(QWidget *parent, const QString &name, std::initializer_list<QWidget *> parts)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *part : parts)
        layout->addWidget(part);
    layout->addStretch();
    return panel;
}

} // namespace

AddDictionaryWindow::AddDictionaryWindow(AppContext &context, QWidget *parent)
    : QDialog(parent), context_(context), name_(new QLineEdit(this)), types_(new QButtonGroup(this)),
      typeBox_(new QGroupBox(kTypeBoxCaption, this)), numberLabel_(new QLabel(this)), number_(new QSpinBox(this)),
      unitLabel_(new QLabel(this)), duration_(new QComboBox(this)), instruction_(new QLabel(this)),
      fileButton_(new QToolButton(this)), textBox_(new DictionaryTextBox(this)),
      saveButton_(new QPushButton(QStringLiteral("Сохранить"), this)),
      cancelButton_(new QPushButton(QStringLiteral("Отмена"), this)), form_(new QWidget(this))
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kCaption);
    setModal(true);
    // Wide enough for the longest instruction line beside the form.
    resize(860, 580);
    setMinimumSize(800, 460);

    name_->setObjectName(QStringLiteral("Edit1"));
    // Accepts spaces, underscores, and Latin and Cyrillic letters including ё; digits and other
    // signs are rejected as they are typed. The empty name passes, and the pattern sets no length
    // limit.
    name_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[ _a-zA-Zа-яА-ЯёЁ]*")), name_));
    auto *nameLabel = new QLabel(kNameLabel, form_);
    auto *nameHint = new QLabel(kNameHint, form_);
    nameHint->setObjectName(QStringLiteral("nameHint"));
    nameHint->setWordWrap(true);
    SetTextLook(*nameHint, colours::kFaint);

    typeBox_->setObjectName(QStringLiteral("RadioGroup1"));
    auto *typeLayout = new QVBoxLayout(typeBox_);
    for (int i = 0; i < kTypeNames.size(); ++i) {
        auto *button = new QRadioButton(kTypeNames.at(i), typeBox_);
        // The button's id is its index in kTypeNames, which is what chooseType() and checkedId()
        // rely on.
        types_->addButton(button, i);
        typeLayout->addWidget(button);
    }
    // idClicked comes only from the user's clicks, not from setChecked(), which is why
    // preparePhrases() calls chooseType() itself.
    connect(types_, &QButtonGroup::idClicked, this, &AddDictionaryWindow::chooseType);

    numberLabel_->setObjectName(QStringLiteral("Label2"));
    number_->setObjectName(QStringLiteral("Edit2"));
    // Steps of 50 from 50 to 800; the presets 300, 400 and 500 all fall on a step.
    number_->setRange(50, 800);
    number_->setSingleStep(50);
    number_->setValue(300);
    unitLabel_->setObjectName(QStringLiteral("Label3"));
    // The label stands over its number: "Ограничение по скорости: " is too long beside it.
    numberPanel_ = new QWidget(form_);
    numberPanel_->setObjectName(QStringLiteral("RzPanel1"));
    auto *numberLayout = new QVBoxLayout(numberPanel_);
    numberLayout->setContentsMargins(0, 0, 0, 0);
    numberLayout->addWidget(numberLabel_);
    numberLayout->addWidget(row(numberPanel_, QString(), {number_, unitLabel_}));

    duration_->setObjectName(QStringLiteral("marathonLength"));
    // Six items, from 5 to 30 minutes. Each keeps its minutes as item data, and dictionary() reads
    // that data back.
    for (int minutes = 5; minutes <= 30; minutes += 5)
        duration_->addItem(QStringLiteral("%1 минут").arg(minutes), minutes);
    durationPanel_ = new QWidget(form_);
    durationPanel_->setObjectName(QStringLiteral("RzPanel2"));
    auto *durationLayout = new QVBoxLayout(durationPanel_);
    durationLayout->setContentsMargins(0, 0, 0, 0);
    durationLayout->addWidget(new QLabel(kDurationLabel, durationPanel_));
    durationLayout->addWidget(row(durationPanel_, QString(), {duration_}));

    auto *formLayout = new QVBoxLayout(form_);
    formLayout->setContentsMargins(0, 0, 0, 0);
    formLayout->addWidget(nameLabel);
    formLayout->addWidget(name_);
    formLayout->addWidget(nameHint);
    formLayout->addSpacing(8);
    formLayout->addWidget(typeBox_);
    formLayout->addSpacing(8);
    formLayout->addWidget(numberPanel_);
    formLayout->addWidget(durationPanel_);
    formLayout->addStretch();
    // The form has a fixed width, so all extra window width goes to the text column.
    form_->setFixedWidth(230);

    instruction_->setObjectName(QStringLiteral("Label4"));
    instruction_->setWordWrap(true);
    // Two lines are reserved even when the label is empty, so that choosing a kind does not push
    // the text box down.
    instruction_->setMinimumHeight(instruction_->fontMetrics().lineSpacing() * 2);
    fileButton_->setObjectName(QStringLiteral("SpeedButton1"));
    fileButton_->setText(kFileHint);
    fileButton_->setToolTip(kFileHint);
    fileButton_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    fileButton_->setIconSize(QSize(20, 20));
    fileButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    fileButton_->setAutoRaise(true);
    connect(fileButton_, &QToolButton::clicked, this, &AddDictionaryWindow::loadFile);
    // While a file loads, the label shows something like "Загрузка текста... 42%". On loadFinished
    // it gets instructionText_ back, which is why chooseType() keeps that copy.
    connect(textBox_, &DictionaryTextBox::loadProgress, this,
            [this](int percent) { instruction_->setText(kLoadingCaption.arg(percent)); });
    connect(textBox_, &DictionaryTextBox::loadFinished, this, [this] { instruction_->setText(instructionText_); });

    saveButton_->setObjectName(QStringLiteral("BitBtn1"));
    cancelButton_->setObjectName(QStringLiteral("BitBtn2"));
    // With auto-default off, Enter in the name field does not press Сохранить.
    saveButton_->setAutoDefault(false);
    cancelButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &AddDictionaryWindow::save);
    // This goes through the override of reject(), so the busy_ guard and reset() apply to Отмена
    // as well.
    connect(cancelButton_, &QPushButton::clicked, this, &AddDictionaryWindow::reject);

    auto *layout = new QGridLayout(this);
    layout->setHorizontalSpacing(14);
    // The instruction has the text box's whole width: beside the file button
    // its lines wrapped a word short of their own breaks.
    layout->addWidget(form_, 0, 0, 3, 1);
    layout->addWidget(instruction_, 0, 1);
    layout->addWidget(textBox_, 1, 1);
    auto *buttons = row(this, QString(), {fileButton_});
    buttons->layout()->addWidget(saveButton_);
    buttons->layout()->addWidget(cancelButton_);
    layout->addWidget(buttons, 2, 1);
    // Column 1 and row 1 take all spare space, so it is the text box that grows with the window.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    prepareEmpty();
}

void AddDictionaryWindow::prepareEmpty()
{
    // reset() disables the editor, and the next line enables it again, so text can be typed before
    // a kind is chosen.
    reset();
    textBox_->editor()->setEnabled(true);
    // The number, file and duration controls stay hidden until a kind is picked.
    numberPanel_->hide();
    fileButton_->hide();
    durationPanel_->hide();
    instructionText_.clear();
    instruction_->clear();
    name_->setFocus();
}

void AddDictionaryWindow::preparePhrases(const QString &name, const QStringList &phrases, qint64 price)
{
    prepareEmpty();
    // setChecked() emits no idClicked, so the kind's look is applied by calling chooseType()
    // directly.
    types_->button(int(DictionaryType::Phrases))->setChecked(true);
    chooseType(int(DictionaryType::Phrases));
    name_->setText(name);
    textBox_->setText(phrases.join(u'\n'));
    // The price is set last because prepareEmpty() goes through reset(), which sets price_ to 0.
    price_ = price;
}

void AddDictionaryWindow::chooseType(int index)
{
    const TypeLook &look = typeLook(index);
    numberLabel_->setText(look.numberLabel);
    // A preset of 0, as for Тексты, leaves the spin box at its last value.
    if (look.preset > 0)
        number_->setValue(look.preset);
    unitLabel_->setText(look.unit);
    instructionText_ = shown(look.instruction);
    instruction_->setText(instructionText_);
    numberPanel_->setVisible(look.numberShown);
    fileButton_->show(); // every kind can come from a file
    durationPanel_->setVisible(look.durationShown);
    name_->show();
    textBox_->show();
    textBox_->editor()->setEnabled(true);
}

void AddDictionaryWindow::loadFile()
{
    // An empty result means the user dismissed the file dialog.
    const auto path = context_.platform.prompts.askOpenFileName(kFileFilter);
    if (!path)
        return;
    QFile file(*path);
    const QString fileName = QFileInfo(*path).fileName();
    // The size is checked before the file is opened. A path that cannot be found reports size 0
    // and then fails at open(), which leads to the unreadable-file message.
    if (file.size() > kLargestFile) {
        context_.platform.prompts.message(kFileTooLarge.arg(fileName));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        context_.platform.prompts.message(kUnreadableFile.arg(fileName));
        return;
    }
    // DecodeText returns nothing when the bytes do not decode as text, and then the box is left as
    // it was.
    const std::optional<QString> text = DecodeText(file.readAll());
    if (!text) {
        context_.platform.prompts.message(kNotTextFile.arg(fileName));
        return;
    }
    // busy_ is held around setText(), so reject() ignores Отмена while the box takes in the text
    // and reports progress.
    busy_ = true;
    textBox_->setText(*text);
    busy_ = false;
}

NewDictionary AddDictionaryWindow::dictionary() const
{
    NewDictionary d;
    d.name = name_->text();
    // With no kind chosen, checkedId() is -1 and d.type keeps its default; judging that case is
    // left to CheckNewDictionary.
    if (types_->checkedId() >= 0)
        d.type = DictionaryType(types_->checkedId());
    d.number = number_->value();
    // The item data set up in the constructor gives the minutes, 5 to 30.
    d.marathonMinutes = duration_->currentData().toInt();
    d.text = textBox_->text();
    d.price = price_;
    return d;
}

void AddDictionaryWindow::save()
{
    const NewDictionary d = dictionary();
    // A present refusal is shown as a message and the form stays open, unchanged, for correction.
    if (const auto refusal = CheckNewDictionary(context_.db, d)) {
        context_.platform.prompts.message(*refusal);
        return;
    }
    showStoring(true);
    busy_ = true;
    try {
        // The text box's progress callable is taken once, before storing starts, and receives each
        // step's done/total. A step with a null caption leaves the label's current text in place.
        CreateDictionary(context_.db, d, [this, moved = textBox_->progress()](const StoreStep &step) {
            if (!step.caption.isNull())
                instruction_->setText(step.caption);
            moved(step.done, step.total);
        });
    } catch (const std::exception &) {
        // On failure the form is restored and emptied, and creationFailed is emitted.
        // QDialog::reject() is called directly, skipping this class's override and its second
        // reset().
        busy_ = false;
        context_.platform.prompts.message(kUnexpectedFailureMessage);
        showStoring(false);
        reset();
        emit creationFailed();
        QDialog::reject();
        return;
    }
    busy_ = false;
    showStoring(false);
    reset();
    // The new mode is current before the window closes.
    emit dictionaryCreated(DictionaryName(d.name));
    accept();
}

void AddDictionaryWindow::showStoring(bool storing)
{
    form_->setVisible(!storing);
    saveButton_->setVisible(!storing);
    cancelButton_->setVisible(!storing);
    // The file button comes back only if a kind is checked, matching prepareEmpty(), which hides
    // it until one is chosen.
    fileButton_->setVisible(!storing && types_->checkedId() >= 0);
    // The caption, centred, stands right over the bar in the middle of the window.
    instruction_->setAlignment(storing ? Qt::AlignHCenter | Qt::AlignBottom : Qt::AlignLeft | Qt::AlignVCenter);
    // During storing, row 0 takes the stretch, which pushes the bottom-aligned caption down to sit
    // just over the progress bar.
    static_cast<QGridLayout *>(layout())->setRowStretch(0, storing ? 1 : 0);
    if (!storing)
        textBox_->showProgress(false);
}

void AddDictionaryWindow::reset()
{
    name_->clear();
    textBox_->clear();
    textBox_->showProgress(false);
    textBox_->editor()->setEnabled(false);
    form_->show();
    name_->show();
    fileButton_->show();
    // No kind chosen: an exclusive group keeps one button checked otherwise.
    types_->setExclusive(false);
    for (QAbstractButton *button : types_->buttons())
        button->setChecked(false);
    types_->setExclusive(true);
    instruction_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Resetting the price means a dictionary started from an empty form costs nothing.
    price_ = 0;
}

void AddDictionaryWindow::reject()
{
    if (busy_)
        return; // loading or storing ends by itself, and needs the window
    reset();
    QDialog::reject();
}

} // namespace tesmi
