/*
 * Lets the user pick a saved game in a folder list, shows the record read from it, and writes
 * changed colours and level file back into the same file. A change of folder or selection leads to
 * PTShellListChange, which clears GameRecord, tries to read the selected file into it and ends in
 * ShowRecord, which fills or blanks the controls. The current folder is kept as the root path of
 * ShellModel and the chosen file as the selection of the list, so paths are asked from these each
 * time. Edits stay in the controls until SaveBtnClick copies them into GameRecord and writes the
 * file.
 */
#include "SaveGame.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <algorithm>

#include "DialogModule.h"
#include "EditorWidgets.h"
#include "ExceptionHandler.h"
#include "Globals.h"
#include "HelpViewer.h"
#include "Helpers.h"
#include "MessageBox.h"
#include "NewGames.h"
#include "Random.h"
#include "SettingsStore.h"
#include "SpriteImages.h"

TSaveGameForm* SaveGameForm = nullptr;

// Indexed by the record's TypeChosen, so the order must match the stored values; RecordValid takes
// the array's size as the limit for them.
const std::array<std::string, 4> GameTypeNames = {"One Player", "Two Player", "Two Player Cooperative",
                                                  "Two Player Competitive"};

namespace {

// Eight cells of 24 pixels, one for each colour: 8 * 24 = 192.
constexpr int32_t StripWidth = 192;
constexpr int32_t StripHeight = 24;
// Description and masks alternate, separated by "|", and the masks of one entry are separated by
// ";". FilterPairs splits this text for FilterBox, while the level-file text below goes to the
// file dialog whole.
const char* const SavedGamesFilter = "Zorbin 2 Saved Games (*.GUB)|*.gub;*.lnk|All files (*.*)|*.*;*.lnk";
const char* const LevelFilesFilter = "Zorbin 2 Level Files (*.ZB2)|*.zb2;*.lnk|Zorbin Level Files (*.ZBL)|*.zbl;*.lnk";

QString Latin1(const std::string& s) { return QString::fromLatin1(s.c_str(), static_cast<qsizetype>(s.size())); }

// The pairs of a filter text: description, masks.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
    // The text is first cut at every "|", then the parts are joined two by two. SavedGamesFilter
    // gives four parts and so two pairs; a last part without a partner is dropped, and an empty
    // text gives one part and no pair.
    std::vector<std::pair<std::string, std::string>> pairs;
    size_t start = 0;
    std::vector<std::string> parts;
    for (;;) {
        const size_t at = filter.find('|', start);
        parts.push_back(filter.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// The picture of one loaded sprite image, its key-colour pixels in the background colour.
void DrawSpriteOn(QImage& target, int32_t x0, const TSpriteImage& img, QRgb background) {
    // Bytes per pixel: 1 is an index into the palette, 3 is a direct colour. Other depths draw
    // nothing and leave the cell as the background fill.
    const int32_t bpp = img.BitsPerPixel / 8;
    if (bpp != 1 && bpp != 3) return;
    // The loops below read through a raw pointer, so an image that is not loaded or is too short
    // must be turned away here.
    if (img.Pixels.size() < static_cast<size_t>(img.Width) * img.Height * bpp) return;
    const TPalette* palette = SpritePalette.get();
    for (int32_t y = 0; y < std::min(img.Height, StripHeight); ++y) {
        // The rows are stored bottom up and without padding: for an image 24 high, y = 0 reads
        // stored row 23.
        const uint8_t* row = img.Pixels.data() + static_cast<size_t>(img.Height - 1 - y) * img.Width * bpp;
        // The limit of 24 keeps a wider image from running into the next colour's cell; the last
        // cell starts at 168 and so ends at 191, the last column of the strip.
        for (int32_t x = 0; x < std::min(img.Width, 24); ++x) {
            const uint8_t* px = row + static_cast<size_t>(x) * bpp;
            // The key colour must have as many bytes as a pixel to match. If the sizes differ, no
            // pixel counts as transparent.
            const bool key = KeyColor.size() == static_cast<size_t>(bpp) && std::equal(KeyColor.begin(), KeyColor.end(), px);
            // The background also stands in for an 8-bit pixel when no palette is loaded.
            QRgb colour = background;
            if (!key) {
                // The three bytes lie in the order blue, green, red, hence the reversed indexes.
                if (bpp == 3)
                    colour = qRgb(px[2], px[1], px[0]);
                else if (palette)
                    colour = qRgb((*palette)[px[0]].rgbRed, (*palette)[px[0]].rgbGreen, (*palette)[px[0]].rgbBlue);
            }
            target.setPixel(x0 + x, y, colour);
        }
    }
}

}  // namespace

std::vector<std::string> StoredLevelFileHistory() {
    std::vector<std::string> names;
    TRegIniFile ini("Software\\Zorbin 2");
    for (int32_t i = 0; i < 20; ++i) {
        // The slot number is padded to two digits, so slot 3 is read as "Level File 03". A missing
        // entry comes back as the empty default and is skipped.
        const std::string name = ini.ReadString("MRUs", "Level File " + IntToStrPad(i, 2, '0'), "");
        // Of names that count as the same, the one in the lowest slot stays, which keeps the order
        // of the slots.
        if (!name.empty() && !StringsContainText(name, names)) names.push_back(name);
    }
    return names;
}

// The Gubman of each colour facing right, from the loaded sprite images.
QImage PlayerColorStrip(const QColor& background) {
    QImage strip(StripWidth, StripHeight, QImage::Format_RGB32);
    strip.fill(background);
    // Each colour has a block of 24 images, of which number 4 is drawn: colour 0 takes image 4 at
    // x = 0, colour 7 takes image 172 at x = 168.
    for (int32_t colour = 0; colour < 8; ++colour)
        DrawSpriteOn(strip, 24 * colour, SpriteImages[static_cast<size_t>(24 * colour + 4)], background.rgb());
    return strip;
}

TSaveGameForm::TSaveGameForm(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setFixedSize(size());
    // Help comes from the Help button and F1.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // rect() has its origin at the dialog's own corner, so subtracting its centre turns the
    // screen's centre into the top left position. The size must be fixed before this.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    UpFolderBtn->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    ShellModel = new QFileSystemModel(this);
    // AllDirs keeps folders in the list whatever name masks are set, so the user can still move
    // through the tree when the filter shows saved games alone.
    ShellModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Drives);
    // Files that miss the masks are hidden instead of shown greyed.
    ShellModel->setNameFilterDisables(false);
    // Names can be edited in place.
    ShellModel->setReadOnly(false);
    // The model must be set before the selection signal is connected below, because setModel gives
    // the view a new selection model.
    PTShellList->setModel(ShellModel);
    PTShellList->setViewMode(QListView::ListMode);
    PTShellList->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    PTShellList->setSelectionMode(QAbstractItemView::SingleSelection);

    // The selection, not the current item: a mouse press makes an item current before it
    // selects it, and a click on empty space or a second click on the current item changes
    // the selection alone.
    connect(PTShellList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Guarded([this] { PTShellListChange(); }); });
    // A rename leaves the selection as it is, so without this the file label would go on showing
    // the old name.
    connect(ShellModel, &QFileSystemModel::fileRenamed, this, [this] { Guarded([this] { PTShellListChange(); }); });
    connect(PTShellList, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { Guarded([this, index] { DblClick(index); }); });
    // The activated signal comes from a choice by the user, not from changes made in code.
    // FillFolderCombo can therefore refill this box from within SetFolder without starting
    // SetFolder again.
    connect(PTShellCombo, &QComboBox::activated, this, [this](int i) {
        Guarded([this, i] { SetFolder(PathFromQt(PTShellCombo->itemData(i).toString())); });
    });
    connect(UpFolderBtn, &QToolButton::clicked, this, [this] { Guarded([this] { UpFolderBtnClick(); }); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { FilterBoxChange(); }); });
    // Also activated, so ShowRecord has to call UpdatePlayerInfo itself after it refills the box.
    connect(PlayerBox, &QComboBox::activated, this, [this] { Guarded([this] { UpdatePlayerInfo(); }); });
    connect(FileCombo, &QComboBox::activated, this, [this] { Guarded([this] { FileComboClick(); }); });
    connect(BrowseBtn, &QPushButton::clicked, this, [this] { Guarded([this] { BrowseBtnClick(); }); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { Guarded([this] { SaveBtnClick(); }); });
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, [this] { Guarded([this] { Button2Click(); }); });
    ColorPic->OnPaint = [this](QPainter& canvas, const QRect&) { ColorPicPaint(canvas); };

    const std::pair<QWidget*, int32_t> contexts[] = {
        {PTShellCombo, 560}, {PTShellList, 580}, {FilterBox, 570}, {GroupBox1, 750}, {PlayerBox, 510},
        {GroupBox2, 600},    {LF_Default, 610},  {LF_Custom, 610}, {FileCombo, 620}, {BrowseBtn, 630},
        {SaveBtn, 550}};
    for (const auto& [widget, context] : contexts) SetHelpContext(widget, context);
    // Passed as a function, because the answer depends on the page that is open when help is asked
    // for.
    SetHelpContext(this, [this] { return PageHelpContext(); });
    FormCreate();
}

void TSaveGameForm::FormCreate() {
    Buffer = QImage(StripWidth, StripHeight, QImage::Format_RGB32);
    ColorPic->setFixedSize(Buffer.size());
    // The filter box selects its first entry, which sets the list's mask.
    for (const auto& [description, masks] : FilterPairs(SavedGamesFilter))
        FilterBox->addItem(Latin1(description), Latin1(masks));
    FilterBox->setCurrentIndex(0);
    // Called directly because setting index 0 sends no signal when the box is already there, as it
    // is after its first item was added.
    FilterBoxChange();
    try {
        SetFolder(ProgramDir);
    } catch (const std::exception&) {
        // The list stays where it is.
    }
    // Needed when SetFolder threw before it reached its own refresh; the controls then still start
    // out blank and disabled.
    ShowRecord();
}

void TSaveGameForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. They must not send the user back to the first page or move the focus.
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TSaveGameForm::FormShow() {
    // Clearing the box and adding its first item both change the edit text, so the text is saved
    // here. Index -1 then drops the automatic choice of the first entry before the text is put
    // back.
    const QString text = FileCombo->currentText();
    FileCombo->clear();
    for (const std::string& name : LevelFileHistory ? LevelFileHistory() : StoredLevelFileHistory())
        FileCombo->addItem(PathToQt(name));
    FileCombo->setCurrentIndex(-1);
    FileCombo->setEditText(text);
    PageControl->setCurrentWidget(Information);
    PTShellList->setFocus();
}

// --- the folder list -----------------------------------------------------------------------

void TSaveGameForm::SetFolder(const std::string& path) {
    // Moves the list to another folder. An empty path, a file or a folder that does not exist
    // leads to the root, and a relative path is made absolute, so Folder returns a full path
    // afterwards.
    QString folder = PathToQt(path);
    const QFileInfo info(folder);
    // A path that is no folder gives the root of the tree.
    folder = info.isDir() ? info.absoluteFilePath() : QDir::rootPath();
    ShellModel->setRootPath(folder);
    PTShellList->setRootIndex(ShellModel->index(folder));
    // The selection belongs to the old folder and must go, or SelectedPath would still name a file
    // that is no longer listed. The current item is dropped as well.
    PTShellList->selectionModel()->clearSelection();
    PTShellList->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    FillFolderCombo();
    // Clearing a selection that was already empty sends no signal, so this call makes sure that
    // the Up button and the record fit the new folder.
    PTShellListChange();
}

std::string TSaveGameForm::Folder() const { return PathFromQt(ShellModel->rootPath()); }

bool TSaveGameForm::AtRoot() const { return QDir(ShellModel->rootPath()).isRoot(); }

void TSaveGameForm::FillFolderCombo() {
    PTShellCombo->clear();
    QDir dir(ShellModel->rootPath());
    // Climbs from the current folder to the root, so entry 0 is the current folder and the last is
    // the root. For /games/old the entries are "old", "games" and "/", each with its full path as
    // data, which is what the activated handler passes to SetFolder.
    for (;;) {
        const QString path = dir.absolutePath();
        PTShellCombo->addItem(style()->standardIcon(QStyle::SP_DirIcon), dir.isRoot() ? path : dir.dirName(), path);
        if (dir.isRoot() || !dir.cdUp()) break;
    }
    PTShellCombo->setCurrentIndex(0);
    PTShellCombo->setToolTip(ShellModel->rootPath());
}

void TSaveGameForm::SelectItem(const std::string& path) {
    const QModelIndex index = ShellModel->index(PathToQt(path));
    if (!index.isValid()) return;
    // Changing the selection sends the signal that runs PTShellListChange, so the file's record is
    // loaded as if the user had clicked it.
    PTShellList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

QModelIndex TSaveGameForm::SelectedIndex() const {
    const QModelIndexList selected = PTShellList->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QModelIndex() : selected.first();
}

bool TSaveGameForm::HasSelection() const { return SelectedIndex().isValid(); }

// False also when nothing is selected, so a caller that wants a file must test HasSelection too.
bool TSaveGameForm::SelectedIsFolder() const { return HasSelection() && ShellModel->isDir(SelectedIndex()); }

std::string TSaveGameForm::SelectedName() const {
    return HasSelection() ? PathFromQt(ShellModel->fileName(SelectedIndex())) : std::string();
}

std::string TSaveGameForm::SelectedPath() const {
    return HasSelection() ? PathFromQt(ShellModel->filePath(SelectedIndex())) : std::string();
}

void TSaveGameForm::FilterBoxChange() {
    QString masks = "*.*";
    if (FilterBox->count() > 0) {
        // With no current entry, the last one is used.
        const int index = FilterBox->currentIndex() >= 0 ? FilterBox->currentIndex() : FilterBox->count() - 1;
        masks = FilterBox->itemData(index).toString();
    }
    QStringList filters;
    for (const QString& mask : masks.split(';', Qt::SkipEmptyParts)) {
        // Shell links mean nothing here, and "*.*" means every file, with a dot or without.
        if (mask == "*.lnk") continue;
        filters << (mask == "*.*" ? QString("*") : mask);
    }
    ShellModel->setNameFilters(filters);
}

void TSaveGameForm::UpFolderBtnClick() {
    QDir dir(ShellModel->rootPath());
    if (dir.isRoot() || !dir.cdUp()) return;
    SetFolder(PathFromQt(dir.absolutePath()));
}

// A double-clicked folder opens in the list; a file is never opened.
void TSaveGameForm::DblClick(const QModelIndex& index) {
    // The record of a double-clicked file was already loaded when the selection changed.
    if (index.isValid() && ShellModel->isDir(index)) SetFolder(PathFromQt(ShellModel->filePath(index)));
}

void TSaveGameForm::PTShellListChange() {
    UpFolderBtn->setEnabled(!AtRoot());
    // Cleared before the checks, so that a folder, an empty selection or a failed read can't leave
    // the previous file's record valid.
    ClearRecord();
    if (HasSelection() && !SelectedIsFolder()) {
        try {
            // Only what the game itself would load: whole, "GUB" and every value in range.
            GameRecord = ReadSavedGameFile(SelectedPath());
        } catch (const std::exception&) {
            // A file that cannot be read shows like one that is no saved game.
            ClearRecord();
        }
    }
    ShowRecord();
}

// Wiping the magic is enough to make RecordValid fail. The other fields keep their old values, so
// they must not be read without that check.
void TSaveGameForm::ClearRecord() { GameRecord.Magic = {0, 0, 0}; }

bool TSaveGameForm::RecordValid() const {
    // The type is checked along with the magic because ShowRecord uses it as an index into
    // GameTypeNames.
    return GameRecord.Magic == std::array<uint8_t, 3>{'G', 'U', 'B'} && GameRecord.TypeChosen < GameTypeNames.size();
}

void TSaveGameForm::ShowRecord() {
    if (RecordValid() && HasSelection()) {
        FileLabel->setText(PathToQt(SelectedName()));
        // The minor number is padded to two digits: 1 and 1 give "1.01".
        VersionLabel->setText(Latin1(IntToStr(GameRecord.VersionMajor) + "." + IntToStrPad(GameRecord.VersionMinor, 2, '0')));
        GameTypeLabel->setText(Latin1(GameTypeNames[GameRecord.TypeChosen]));
        PlayerBox->setEnabled(true);
        PlayerBox->clear();
        PlayerBox->addItem("Player 1");
        if (GameRecord.TypeChosen != gtOne) PlayerBox->addItem("Player 2");
        PlayerBox->setCurrentIndex(0);
        // Setting the index in code does not run the player box's handler, so the labels are
        // filled here.
        UpdatePlayerInfo();
        TrackBar1->setValue(GameRecord.Colors[0]);
        TrackBar2->setValue(GameRecord.Colors[1]);
        TrackBar1->setEnabled(true);
        TrackBar2->setEnabled(true);
        LF_Default->setEnabled(true);
        LF_Custom->setEnabled(true);
        // An empty name stands for the default levels and checks LF_Default; SaveBtnClick stores
        // the choice in the same way.
        const std::string levelFile = GameRecord.GetLevelFile();
        (levelFile.empty() ? LF_Default : LF_Custom)->setChecked(true);
        // Drops the chosen history entry first, so the box holds the record's own text and no list
        // item.
        FileCombo->setCurrentIndex(-1);
        FileCombo->setEnabled(true);
        FileCombo->setEditText(PathToQt(levelFile));
        BrowseBtn->setEnabled(true);
        SaveBtn->setEnabled(true);
        return;
    }
    // A file that holds no valid record still shows its name here, while the other fields stay
    // blank; "(none)" is for a folder or no selection.
    FileLabel->setText(!HasSelection() || SelectedIsFolder() ? QString("(none)") : PathToQt(SelectedName()));
    VersionLabel->clear();
    GameTypeLabel->clear();
    PlayerBox->clear();
    PlayerBox->setEnabled(false);
    // The player box is empty now, so this call blanks the lives, level and score labels.
    UpdatePlayerInfo();
    TrackBar1->setValue(0);
    TrackBar2->setValue(0);
    TrackBar1->setEnabled(false);
    TrackBar2->setEnabled(false);
    LF_Default->setEnabled(false);
    LF_Custom->setEnabled(false);
    FileCombo->setCurrentIndex(-1);
    FileCombo->setEditText(QString());
    FileCombo->setEnabled(false);
    BrowseBtn->setEnabled(false);
    SaveBtn->setEnabled(false);
}

void TSaveGameForm::UpdatePlayerInfo() {
    const int p = PlayerBox->currentIndex();
    // The record holds values for two players, so an index outside 0 and 1 must not reach the
    // arrays below.
    if (PlayerBox->count() == 0 || p < 0 || p > 1) {
        LivesLabel->clear();
        LevelLabel->clear();
        ScoreLabel->clear();
        return;
    }
    const size_t i = static_cast<size_t>(p);
    // Only in a gtTwo game does each player have a level of his own. In the other types both read
    // entry 0, so choosing player 2 leaves the level label unchanged.
    const size_t levelOf = GameRecord.TypeChosen == gtTwo ? i : 0;
    // Lives and levels are stored counting from 0 and shown from 1: a stored 2 appears as 3. The
    // value is widened before the addition so that a large one does not wrap. Scores are shown as
    // stored.
    LivesLabel->setText(Latin1(IntToStr(int64_t{GameRecord.Lives[i]} + 1)));
    LevelLabel->setText(Latin1(IntToStr(int64_t{GameRecord.Levels[levelOf]} + 1)));
    ScoreLabel->setText(Latin1(IntToStr(GameRecord.Scores[i])));
}

void TSaveGameForm::ColorPicPaint(QPainter& canvas) {
    // Composed anew at each paint, so the strip follows the current button colour and the sprite
    // images loaded by then.
    Buffer = PlayerColorStrip(palette().color(QPalette::Button));
    canvas.drawImage(0, 0, Buffer);
}

// Picking a level file from the history implies a custom level file; otherwise SaveBtnClick would
// ignore the name while LF_Default is checked.
void TSaveGameForm::FileComboClick() { LF_Custom->setChecked(true); }

void TSaveGameForm::BrowseBtnClick() {
    // The dialog object belongs to Module and not to this form, so its filter, extension, name and
    // folder are set again before each use.
    TFileDialog& dialog = Module->OpenDialog;
    dialog.Filter = LevelFilesFilter;
    dialog.DefaultExt = "zb2";
    dialog.FileName = PathFromQt(FileCombo->currentText());
    dialog.InitialDir.clear();
    // Cancelling leaves both the file name and the default/custom choice as they were.
    if (!dialog.Execute(this)) return;
    FileCombo->setEditText(PathToQt(dialog.FileName));
    LF_Custom->setChecked(true);
}

void TSaveGameForm::SaveBtnClick() {
    // ShowRecord enables the save button for a valid record alone, so GameRecord normally holds
    // this file's data here.
    const std::string path = SelectedPath();
    try {
        GameRecord.Colors = {static_cast<uint8_t>(TrackBar1->value()), static_cast<uint8_t>(TrackBar2->value())};
        // With LF_Default checked, any text left in FileCombo is ignored and an empty name is
        // stored.
        GameRecord.SetLevelFile(LF_Default->isChecked() ? std::string() : PathFromQt(FileCombo->currentText()));
        // Each save draws a new key, and it must be in place before the record is scrambled and
        // its bytes are taken.
        GameRecord.Key = static_cast<uint8_t>(Random(256));
        ScrambleSavedGame(GameRecord);
        const TGameSetup::TBytes bytes = GameRecord.Bytes();
        // The record is scrambled just for the bytes written to the file. The second call turns it
        // back, since UpdatePlayerInfo goes on reading its plain values.
        ScrambleSavedGame(GameRecord);
        // An empty path means that no item is selected; throwing here gives the same message as a
        // failed write.
        if (path.empty()) throw EFileError("Cannot create file");
        WriteWholeFile(path, bytes.data(), bytes.size());
    } catch (const std::exception&) {
        ShowMessageBox("Unable to save changes to file:\r\n" + PathText(path), miError);
    }
}

int32_t TSaveGameForm::PageHelpContext() const {
    const QWidget* page = PageControl->currentWidget();
    // Each page carries its help number in its "Tag" property. No page, or a page without that
    // property, gives 0.
    return page ? page->property("Tag").toInt() : 0;
}

void TSaveGameForm::Button2Click() {
    // 0 stands for no help topic, and then nothing is opened.
    if (const int32_t context = PageHelpContext()) HelpContext(context);
}
