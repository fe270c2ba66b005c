#include "widgets/drive_combo_box.h"

#include "core/drive_scan.h"
#include "widgets/folder_tree.h"

namespace widgets {

DriveComboBox::DriveComboBox(std::shared_ptr<const platform::DriveTable> drives,
                             QWidget* parent, ReadinessProbe probe)
    : QComboBox(parent), drives_(std::move(drives)), probe_(std::move(probe)) {
    if (!probe_) {
        probe_ = [table = drives_](QChar letter) { return table->isReady(letter); };
    }
    reload();
    connect(this, &QComboBox::activated, this, &DriveComboBox::choose);
}

QString DriveComboBox::driveText(const platform::DriveTable& drives, QChar letter) {
    return QStringLiteral("%1: [%2]").arg(letter.toUpper(), core::DriveTypeName(drives, letter));
}

QChar DriveComboBox::drive() const {
    return currentIndex() < 0 ? QChar() : currentData().toChar();
}

bool DriveComboBox::setDrive(QChar letter) {
    const int index = findData(letter.toUpper());
    if (index < 0) {
        return false;
    }
    setCurrentIndex(index);
    shown_ = index;
    return true;
}

void DriveComboBox::reload() {
    const QChar kept = drive();
    clear();
    for (const platform::DriveTable::Drive& d : drives_->drives()) {
        addItem(driveText(*drives_, d.letter), d.letter);
    }
    shown_ = -1;
    if (kept.isNull() || !setDrive(kept)) {
        shown_ = count() > 0 ? 0 : -1;
        setCurrentIndex(shown_);
    }
}

void DriveComboBox::choose(int index) {
    if (index < 0 || index == shown_) {
        return;
    }
    const QChar letter = itemData(index).toChar();
    if (!probe_(letter)) {
        setCurrentIndex(shown_);
        emit driveNotReady(letter);
        return;
    }
    shown_ = index;
    emit driveChosen(platform::VPath(QString(letter) + QStringLiteral(":\\")));
}

void DriveComboBox::bindTo(FolderTree& folders) {
    connect(this, &DriveComboBox::driveChosen, &folders,
            [&folders](const platform::VPath& root) { folders.setFolder(root); });
    connect(&folders, &FolderTree::folderChanged, this,
            [this](const platform::VPath& folder) { setDrive(folder.drive()); });
    if (!folders.folder().isEmpty()) {
        setDrive(folders.folder().drive());
    }
}

}  // namespace widgets
