/*
 * Loads a banner from the network and rotates its pictures in a clickable widget. TLumAdImageDates
 * fetches an INI configuration, checks its flag, and for each section ad0, ad1, … makes a
 * TLumAdImageDate that downloads and decodes one picture within a download budget and a memory
 * allowance shared by the whole load. TLumAdImage runs such a load on a worker thread or inline,
 * receives the finished list on the GUI thread through its receiver link, and swaps it in at the
 * next timer tick. Each tick shows the next entry, and a click opens that entry's web link.
 * FLoading keeps one load running at a time; FReady holds a list waiting to be shown.
 */
#include "lum/LumAdImage.h"

#include <algorithm>

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "lum/LumLog.h"
#include "lum/LumThread.h"
#include "lum/Lumbase.h"
#include "platform/HttpGet.h"

// --- TAdDownloadBudget ---

qint64 TAdDownloadBudget::NextBodyLimit() const {
    // The part of the byte budget still unspent, kept between 0 and one picture's cap: with a
    // budget of 1000 bytes and 800 charged, the next body may take 200.
    return std::clamp<qint64>(FLimits.Bytes - FBytes, 0, platform::PictureBodyLimit);
}

void TAdDownloadBudget::Charge(qint64 Bytes) {
    // Every attempt counts as a picture, failed ones included, with whatever DownLoadImage reports
    // it may have cost.
    ++FPictures;
    FBytes += Bytes;
}

// --- TLumAdImageDate ---

const char* TLumAdImageDate::DecoderFor(const UnicodeString& ImageFormat) {
    // Only these three formats map to a decoder; any other, an empty one included, gives nullptr
    // and the entry keeps no picture.
    const UnicodeString format = ImageFormat.toLower();
    if (format == u"jpg" || format == u"jpeg") {
        return "jpeg";
    }
    if (format == u"bmp") {
        return "bmp";
    }
    if (format == u"gif") {
        return "gif";
    }
    return nullptr;
}

qint64 TLumAdImageDate::DownLoadImage(const std::atomic<bool>* Cancel,
                                      const TAdPictureLimits& Limits, qint64 MaxBodyBytes) {
    platform::HttpLimits limits;
    limits.MaxBodyBytes = MaxBodyBytes;
    limits.Cancel = Cancel;
    const platform::HttpResult reply = platform::HttpGet(FAdDate.ImageUrl, limits);
    if (!reply.Ok) {
        qCInfo(lum::LogOnline) << "banner picture not loaded:" << reply.Error;
        // A failure after the head may have taken up to the cap before it was stopped.
        return reply.Status != 0 ? MaxBodyBytes : 0;
    }
    if (!reply.Body.isEmpty()) {
        CreateImage(reply.Body, Limits);
    }
    // The body's size is charged even when the picture then fails to decode.
    return reply.Body.size();
}

void TLumAdImageDate::CreateImage(const QByteArray& Stream, const TAdPictureLimits& Limits) {
    if (const char* format = DecoderFor(FAdDate.ImageFormat)) {
        CreateAndLoadImage(format, Stream, Limits);
    }
}

void TLumAdImageDate::CreateAndLoadImage(const char* Format, const QByteArray& Stream,
                                         const TAdPictureLimits& Limits) {
    // The earlier picture goes first, so a failed decode leaves the entry without one.
    FGraphic.reset();
    QBuffer buffer;
    buffer.setData(Stream);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    // The declared format decides, as a picture object of that kind would; bytes from the
    // network never pick their own decoder or an unbounded amount of memory.
    reader.setAutoDetectImageFormat(false);
    // Above DecodeLimitMegabytes the reader refuses to decode rather than allocate.
    reader.setAllocationLimit(DecodeLimitMegabytes);
    // Decoded no larger than it is kept, where the decoder can (JPEG scales while decoding).
    const QSize natural = reader.size();
    // A 440x120 picture for a 220x60 control: with Crop only the top-left 220x60 is decoded;
    // otherwise it is scaled to 220x60, keeping the aspect ratio.
    if (natural.isValid() && !Limits.Size.isEmpty() &&
        (natural.width() > Limits.Size.width() || natural.height() > Limits.Size.height())) {
        if (Limits.Crop) {
            reader.setClipRect(QRect(QPoint(0, 0), natural.boundedTo(Limits.Size)));
        } else {
            reader.setScaledSize(natural.scaled(Limits.Size, Qt::KeepAspectRatio));
        }
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        qCInfo(lum::LogOnline) << "banner picture does not decode as" << Format << ":"
                               << FAdDate.ImageUrl << reader.errorString();
        return;
    }
    // A decoder that could not tell the size beforehand.
    if (!Limits.Size.isEmpty() &&
        (picture.width() > Limits.Size.width() || picture.height() > Limits.Size.height())) {
        // Applies the same rule after decoding, cutting the top-left corner or scaling smoothly.
        picture = Limits.Crop
                      ? picture.copy(QRect(QPoint(0, 0), Limits.Size))
                      : picture.scaled(Limits.Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // Limits.TotalBytes is what the earlier entries of the same load left over; a picture that
    // does not fit is skipped, not shrunk.
    if (picture.sizeInBytes() > Limits.TotalBytes) {
        qCInfo(lum::LogOnline) << "banner picture left out, the pictures' memory is used up:"
                               << FAdDate.ImageUrl;
        return;
    }
    FGraphic = std::make_unique<QImage>(std::move(picture));
}

// --- TLumAdImageDates ---

qint64 TLumAdImageDates::PictureBytes() const {
    qint64 bytes = 0;
    for (int i = 0; i < FItems.GetCount(); ++i) {
        if (const QImage* graphic = FItems.GetItem(i)->Graphic()) {
            bytes += graphic->sizeInBytes();
        }
    }
    return bytes;
}

// A failed request, an empty body or text that is not INI leaves the list as it was; only AddItems
// clears it.
void TLumAdImageDates::GetAdConfig(const std::atomic<bool>* Cancel) {
    platform::HttpLimits limits;
    limits.MaxBodyBytes = platform::ConfigBodyLimit;
    limits.Cancel = Cancel;
    const platform::HttpResult reply = platform::HttpGet(FUrl, limits);
    if (!reply.Ok) {
        qCInfo(lum::LogOnline) << "banner configuration not loaded:" << reply.Error;
        return;
    }
    if (reply.Body.isEmpty()) {
        return;
    }
    TMemIniFile ini;
    try {
        ini.SetText(reply.Body);
    } catch (const Exception& error) {
        // Not INI text: ignored like any foreign reply.
        qCInfo(lum::LogOnline) << "banner configuration ignored:" << FUrl << error.Message;
        return;
    }
    AddItems(ini, Cancel);
}

void TLumAdImageDates::AddItems(const TMemIniFile& Ini, const std::atomic<bool>* Cancel) {
    const QString set = QStringLiteral("set");
    if (Ini.ReadString(set, QStringLiteral("flag"), QString()) != u"qxad") {
        qCInfo(lum::LogOnline) << "banner configuration ignored, no flag qxad:" << FUrl;
        return;
    }
    // The count is capped at MaxCount, and a missing count gives no entries. The list is cleared
    // only after the flag check, so a foreign reply keeps the old entries.
    const int count = std::min(Ini.ReadInteger(set, QStringLiteral("count"), 0), MaxCount);
    FItems.Clear();
    qint64 bytesLeft = FPictureLimits.TotalBytes;
    TAdDownloadBudget budget;  // each configuration its own
    bool budgetTold = false;
    for (int i = 0; i < count; ++i) {
        // Cancelling keeps the entries added so far and adds no more.
        if (Cancel && Cancel->load()) {
            return;
        }
        const QString section = QStringLiteral("ad") + QString::number(i);
        auto entry = std::make_unique<TLumAdImageDate>();
        TLumAdDate& date = entry->AdDate();
        date.ImageUrl = Ini.ReadString(section, QStringLiteral("image_url"), QString());
        date.ImageFormat = Ini.ReadString(section, QStringLiteral("image_format"), QString());
        date.FileName = Ini.ReadString(section, QStringLiteral("file_name"), QString());
        date.LinkUrl = Ini.ReadString(section, QStringLiteral("link_url"), QString());
        date.Text = Ini.ReadString(section, QStringLiteral("text"), QString());
        // Entries without a web address, and those after the budget is spent, are still added
        // without a picture, so entry i always comes from section ad i.
        if (!platform::IsWebAddress(date.ImageUrl)) {
            entry->Execute(Cancel);  // fails at once, sends nothing and costs nothing
        } else if (!budget.Spent()) {
            TAdPictureLimits limits = FPictureLimits;
            limits.TotalBytes = bytesLeft;
            // Each download may take the smaller of the unspent budget and the per-picture cap;
            // the cost it reports is charged afterwards.
            budget.Charge(entry->DownLoadImage(Cancel, limits, budget.NextBodyLimit()));
            if (const QImage* graphic = entry->Graphic()) {
                bytesLeft -= graphic->sizeInBytes();
            }
        } else if (!budgetTold) {
            // The budget message is logged once per load, naming the entries left without
            // pictures.
            budgetTold = true;
            qCInfo(lum::LogOnline).nospace()
                << "banner download budget of " << budget.Limits().Bytes << " bytes or "
                << budget.Limits().Pictures << " pictures reached after " << budget.Bytes()
                << " bytes in " << budget.Pictures() << " pictures: the pictures of entries " << i
                << " to " << count - 1 << " are not fetched (" << FUrl << ")";
        }
        FItems.Add(entry.release());
    }
}

// --- TLumAdImage ---

TLumAdImage::TLumAdImage(QWidget* Owner)
    : QWidget(Owner),
      FAdTimer(new QTimer(this)),
      FAdImageDates(std::make_shared<TLumAdImageDates>()),
      FLink(lum::TReceiverLink::Create(this)) {
    resize(220, 60);
    // Hidden until the first tick after a list has loaded.
    setVisible(false);
    setCursor(Qt::PointingHandCursor);
    connect(FAdTimer, &QTimer::timeout, this, &TLumAdImage::AdTimerTimer);
}

TLumAdImage::~TLumAdImage() {
    // A worker still loading stops at its next step and hands nothing over.
    FLink->Detach();
    FAdTimer->stop();
}

void TLumAdImage::SetProportional(bool Value) {
    FProportional = Value;
    // Dropping the cached pixmap makes the next paint redo it under the new mode.
    FShown = QPixmap();
    update();
}

void TLumAdImage::SetAdInterval(int Value) {
    if (Value == FAdInterval) {
        return;
    }
    FAdTimer->setInterval(Value);
    FAdInterval = Value;
}

void TLumAdImage::RestartTimer(int Interval) {
    // Stopping first makes the new interval count from now.
    FAdTimer->stop();
    FAdTimer->setInterval(Interval);
    FAdTimer->start();
}

TAdPictureLimits TLumAdImage::PictureLimits() const {
    TAdPictureLimits limits;
    limits.Size = size();
    // Outside proportional mode, oversized pictures are cropped instead of scaled.
    limits.Crop = !FProportional;
    return limits;
}

void TLumAdImage::Execute() {
    // Once the rotation runs, a reload leaves its pace alone.
    if (FFirstShow) {
        // Before the first picture the timer runs at FPollInterval, waiting for a finished load;
        // AdTimerTimer then switches it to FAdInterval.
        RestartTimer(FPollInterval);
    }
    if (!FMultThread) {
        AdThread();
        return;
    }
    if (FLoading) {
        return;  // a worker is loading already
    }
    FLoading = true;
    CreateLumThread(
        [link = FLink, self = this, url = FAdUrl, limits = PictureLimits()] {
            std::shared_ptr<TLumAdImageDates> dates;
            try {
                dates = LoadDates(url, limits, &link->Detached());
            } catch (...) {
                // Reported below as a load without entries: the banner stays as it is.
                qCInfo(lum::LogOnline) << "banner load failed:" << url;
            }
            // Runs on the GUI thread, and only while the control lives.
            link->Post([self, dates] { self->LoadFinished(dates); });
        },
        false);
}

void TLumAdImage::AdThread() {
    if (FLoading) {
        return;  // a worker is loading already
    }
    FLoading = true;
    std::shared_ptr<TLumAdImageDates> dates;
    try {
        dates = LoadDates(FAdUrl, PictureLimits(), nullptr);
    } catch (...) {
        LoadFinished(nullptr);  // a failed load never blocks the next one
        throw;
    }
    LoadFinished(dates);
}

std::shared_ptr<TLumAdImageDates> TLumAdImage::LoadDates(const UnicodeString& Url,
                                                         const TAdPictureLimits& Limits,
                                                         const std::atomic<bool>* Cancel) {
    // A list of the load's own: the list on show is never written while it is read.
    auto dates = std::make_shared<TLumAdImageDates>();
    dates->SetUrl(Url);
    dates->SetPictureLimits(Limits);
    dates->Execute(Cancel);
    return dates;
}

void TLumAdImage::LoadFinished(const std::shared_ptr<TLumAdImageDates>& Dates) {
    // Cleared first, so even a failed or empty load lets the next Execute start another one.
    FLoading = false;
    // An empty result keeps the list that is on show.
    if (Dates == nullptr || Dates->GetCount() == 0) {
        return;
    }
    // Taken over at the next tick, which shows its first entry.
    FReady = Dates;
    FLoaded = true;
}

void TLumAdImage::AdTimerTimer() {
    // Until a load has finished, ticks do nothing and the widget stays hidden.
    if (!FLoaded) {
        return;
    }
    if (FReady) {
        FAdImageDates = std::move(FReady);
        // -1 makes the step below start the new list at entry 0.
        FAdIndex = -1;
    }
    const int count = FAdImageDates->GetCount();
    if (FFirstShow) {
        setVisible(true);
        RestartTimer(FAdInterval);
        FFirstShow = false;
    }
    // Wraps around: with 3 entries the index runs 0, 1, 2, 0.
    FAdIndex = static_cast<qint16>(FAdIndex < count - 1 ? FAdIndex + 1 : 0);
    const QImage* graphic = FAdImageDates->GetItem(FAdIndex)->Graphic();
    // An entry without a picture shows an empty image, which paints nothing.
    SetPicture(graphic ? *graphic : QImage());
}

void TLumAdImage::SetPicture(const QImage& Picture) {
    FPicture = Picture;
    FShown = QPixmap();
    update();
}

void TLumAdImage::Click() {
    // No entry is shown yet, or the index is outside the current list.
    if (FAdIndex < 0 || FAdIndex >= FAdImageDates->GetCount()) {
        return;
    }
    const UnicodeString link = FAdImageDates->GetItem(FAdIndex)->AdDate().LinkUrl;
    // The link comes from the network: only a web page may be opened, never a program or file.
    if (platform::IsWebAddress(link)) {
        lum::ShellOpen(link, UnicodeString(), UnicodeString());
    }
}

void TLumAdImage::paintEvent(QPaintEvent*) {
    if (FPicture.isNull()) {
        return;
    }
    if (FShown.isNull()) {
        // In proportional mode only a picture larger than the control is scaled; a smaller one is
        // drawn at its own size from the top-left corner. The result is cached until the picture,
        // the mode or the size changes.
        const bool tooLarge = FPicture.width() > width() || FPicture.height() > height();
        FShown = QPixmap::fromImage(
            FProportional && tooLarge
                ? FPicture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                : FPicture);
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, FShown);
}

void TLumAdImage::resizeEvent(QResizeEvent* event) {
    // The cached pixmap was made for the old size.
    FShown = QPixmap();
    QWidget::resizeEvent(event);
}

void TLumAdImage::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
}

void TLumAdImage::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs a left press and a left release, with the release inside the control; the flag
    // is cleared either way.
    const bool clicked = FPressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked) {
        Click();
    }
}
