#include "player/media_access.h"

#include "media/media_messages.h"
#include "player/messages.h"

namespace player {

media::MediaOptions PlayerMediaOptions() {
    media::MediaOptions o;
    o.ReportFoundNowhere = true;
    o.ReportLoadFailures = false;
    o.IgnoreOpenFailures = true;
    o.NoMediaMarkers = {122, 123};
    o.TagSeparator = QString();
    o.TransparencyByLayers = true;
    return o;
}

QString LocateActionFile(media::MediaToolbox& toolbox, const QString& path) {
    const media::MediaHost& host = toolbox.host();
    if (!host.fs || !host.drives) {
        return QStringLiteral("0");
    }
    const auto exists = [&](const QString& p) {
        return !p.isEmpty() && host.fs->isFile(platform::VPath(p));
    };
    if (exists(path)) {
        return path;
    }
    const QString rest = path.mid(2);
    const core::DriveState& d = *host.drives;
    const QString tried[] = {d.MediaDrive,      d.CdDrive,         d.KnownDrives[0],
                             d.KnownDrives[1], d.KnownDrives[2], d.KnownDrives[3]};
    for (const QString& drive : tried) {
        if (!drive.isEmpty() && exists(drive + rest)) {
            return drive + rest;
        }
    }
    if (!rest.isEmpty() && toolbox.SearchAllDrives(rest)) {
        return host.drives->MediaDrive + rest;
    }
    if (host.showMessage) {
        host.showMessage(toolbox.msg(msg::kActionFileMissing) + u' ' + d.KnownDrives[3] + rest);
    }
    return QStringLiteral("0");
}

media::LoadResult LoadPictureFromArchive(media::MediaToolbox& toolbox, PageArchive& archive,
                                         media::PictureTarget& c, const QString& path) {
    const std::optional<QByteArray> bytes =
        archive.ReadEntryData(platform::FileSystem::kReadLimitBytes);
    if (!bytes) {
        return media::LoadResult::Unreadable;
    }
    return toolbox.LoadPictureData(c, *bytes, path);
}

media::PictureSource ArchivePictureSource(media::MediaToolbox& toolbox, PageArchive& archive) {
    media::PictureSource source;
    source.locate = [&archive](const QString& path) { return archive.LocateInArchive(path); };
    source.load = [&toolbox, &archive](media::PictureTarget& c, const QString& path) {
        return LoadPictureFromArchive(toolbox, archive, c, path);
    };
    source.notFoundMessage = media::msg::kNotInArchive;
    return source;
}

bool ShowElementPictureFromArchive(media::MediaToolbox& toolbox, PageArchive& archive,
                                   media::PictureTarget& c, const QString& text,
                                   const QString& tag1, const QString& tag2,
                                   media::WinColour colour1, media::WinColour colour2,
                                   const QString& gradientKind, const QString& filter) {
    const media::PictureSource source = ArchivePictureSource(toolbox, archive);
    return toolbox.ShowElementPicture(c, text, tag1, tag2, colour1, colour2, gradientKind,
                                      filter, &source);
}

}  // namespace player
