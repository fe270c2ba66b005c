#pragma once

#include "platform/drives.h"
#include "platform/vpath.h"

#include <QComboBox>
#include <functional>
#include <memory>

namespace widgets {

class FolderTree;

// The drive list of the export, installer and library windows: one item per
// drive of the drive table, in letter order, as "C: [Disque Dur]" (the
// letter in upper case, the drive's type text). Choosing an item asks
// whether that drive is ready, and only that one: asking every drive would
// let a missing network mount block the list for seconds. A ready drive is
// taken and driveChosen gives its root ("N:\"); a drive that is not ready is
// not: the list goes back to the drive it showed and driveNotReady says
// which one was refused, for the caller's message.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    // Whether the drive of a letter can be read now.
    using ReadinessProbe = std::function<bool(QChar letter)>;

    // Readiness is the drive table's own (DriveTable::isReady) unless a
    // probe is given.
    explicit DriveComboBox(std::shared_ptr<const platform::DriveTable> drives,
                           QWidget* parent = nullptr, ReadinessProbe probe = {});

    // The item text of a drive of the table.
    static QString driveText(const platform::DriveTable& drives, QChar letter);

    // The letter shown, in upper case; null when the table has no drive.
    QChar drive() const;
    // Shows the drive of a letter (either case) without asking whether it
    // is ready and without a signal; false when the table has no such drive.
    bool setDrive(QChar letter);
    // The items again from the table (drives mounted or removed meanwhile),
    // keeping the drive shown when it is still there.
    void reload();

    // Ties the list to a folder list: a drive chosen here opens its root
    // there, and a folder opened there shows its drive here.
    void bindTo(FolderTree& folders);

signals:
    void driveChosen(const platform::VPath& root);
    void driveNotReady(QChar letter);

private:
    void choose(int index);

    std::shared_ptr<const platform::DriveTable> drives_;
    ReadinessProbe probe_;
    int shown_ = -1;  // the index of the drive taken last
};

}  // namespace widgets
