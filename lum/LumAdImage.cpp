#include "lum/LumAdImage.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "lum/LumThread.h"
#include "lum/Lumbase.h"
#include "platform/HttpGet.h"

// --- TLumAdImageDate ---

const char* TLumAdImageDate::DecoderFor(const UnicodeString& ImageFormat) {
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

void TLumAdImageDate::DownLoadImage(const std::atomic<bool>* Cancel) {
    platform::HttpLimits limits;
    limits.MaxBodyBytes = platform::PictureBodyLimit;
    limits.Cancel = Cancel;
    const platform::HttpResult reply = platform::HttpGet(FAdDate.ImageUrl, limits);
    if (reply.Ok && !reply.Body.isEmpty()) {
        CreateImage(reply.Body);
    }
}

void TLumAdImageDate::CreateImage(const QByteArray& Stream) {
    if (const char* format = DecoderFor(FAdDate.ImageFormat)) {
        CreateAndLoadImage(format, Stream);
    }
}

void TLumAdImageDate::CreateAndLoadImage(const char* Format, const QByteArray& Stream) {
    FGraphic.reset();
    QBuffer buffer;
    buffer.setData(Stream);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, Format);
    // The declared format decides, as a picture object of that kind would; bytes from the
    // network never pick their own decoder or an unbounded amount of memory.
    reader.setAutoDetectImageFormat(false);
    reader.setAllocationLimit(DecodeLimitMegabytes);
    QImage picture = reader.read();
    if (!picture.isNull()) {
        FGraphic = std::make_unique<QImage>(std::move(picture));
    }
}

// --- TLumAdImageDates ---

void TLumAdImageDates::GetAdConfig(const std::atomic<bool>* Cancel) {
    platform::HttpLimits limits;
    limits.MaxBodyBytes = platform::ConfigBodyLimit;
    limits.Cancel = Cancel;
    const platform::HttpResult reply = platform::HttpGet(FUrl, limits);
    if (!reply.Ok || reply.Body.isEmpty()) {
        return;
    }
    TMemIniFile ini;
    try {
        ini.SetText(reply.Body);
    } catch (const Exception&) {
        return;  // not INI text: ignored like any foreign reply
    }
    AddItems(ini, Cancel);
}

void TLumAdImageDates::AddItems(const TMemIniFile& Ini, const std::atomic<bool>* Cancel) {
    const QString set = QStringLiteral("set");
    if (Ini.ReadString(set, QStringLiteral("flag"), QString()) != u"qxad") {
        return;
    }
    const int count = std::min(Ini.ReadInteger(set, QStringLiteral("count"), 0), MaxCount);
    FItems.Clear();
    for (int i = 0; i < count; ++i) {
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
        entry->Execute(Cancel);
        FItems.Add(entry.release());
    }
}

// --- TLumAdImage ---

TLumAdImage::TLumAdImage(QWidget* Owner)
    : QWidget(Owner),
      FAdTimer(new QTimer(this)),
      FAdImageDates(std::make_unique<TLumAdImageDates>()),
      FLoad(std::make_shared<TAdLoad>()) {
    resize(220, 60);
    setVisible(false);
    setCursor(Qt::PointingHandCursor);
    connect(FAdTimer, &QTimer::timeout, this, &TLumAdImage::AdTimerTimer);
}

TLumAdImage::~TLumAdImage() {
    // A worker still loading stops at its next step and keeps the shared state alive itself.
    FLoad->FAbandoned = true;
    FAdTimer->stop();
}

void TLumAdImage::SetProportional(bool Value) {
    FProportional = Value;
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

bool TLumAdImage::Loading() const {
    return FLoad->FLoading;
}

bool TLumAdImage::Loaded() const {
    return FLoad->FLoaded;
}

void TLumAdImage::RestartTimer(int Interval) {
    FAdTimer->stop();
    FAdTimer->setInterval(Interval);
    FAdTimer->start();
}

void TLumAdImage::Execute() {
    // Once the rotation runs, a reload leaves its pace alone.
    if (FFirstShow) {
        RestartTimer(FPollInterval);
    }
    if (FMultThread) {
        // Claimed here, on the GUI thread, so two quick calls cannot start two loads.
        if (FLoad->FLoading.exchange(true)) {
            return;
        }
        CreateLumThread([load = FLoad, url = FAdUrl] { RunLoad(*load, url); }, false);
    } else {
        AdThread();
    }
}

void TLumAdImage::AdThread() {
    if (FLoad->FLoading.exchange(true)) {
        return;  // a worker is loading already
    }
    RunLoad(*FLoad, FAdUrl);
}

void TLumAdImage::RunLoad(TAdLoad& Load, const UnicodeString& Url) {
    // Cleared on every path, so a failed load never blocks the next one.
    struct ClearWhenDone {
        std::atomic<bool>& Flag;
        ~ClearWhenDone() { Flag = false; }
    } clearLoading{Load.FLoading};

    // The worker fills a list of its own; the GUI thread takes it over on a timer tick, so the
    // list on show is never written while it is read.
    auto dates = std::make_unique<TLumAdImageDates>();
    dates->SetUrl(Url);
    dates->Execute(&Load.FAbandoned);
    if (Load.FAbandoned || dates->GetCount() == 0) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(Load.FLock);
        Load.FReady = std::move(dates);
    }
    Load.FLoaded = true;
}

void TLumAdImage::AdTimerTimer() {
    if (!FLoad->FLoaded) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(FLoad->FLock);
        if (FLoad->FReady) {
            FAdImageDates = std::move(FLoad->FReady);
            FAdIndex = -1;
        }
    }
    const int count = FAdImageDates->GetCount();
    if (count == 0) {
        return;
    }
    if (FFirstShow) {
        setVisible(true);
        RestartTimer(FAdInterval);
        FFirstShow = false;
    }
    FAdIndex = static_cast<qint16>(FAdIndex < count - 1 ? FAdIndex + 1 : 0);
    const QImage* graphic = FAdImageDates->GetItem(FAdIndex)->Graphic();
    SetPicture(graphic ? *graphic : QImage());
}

void TLumAdImage::SetPicture(const QImage& Picture) {
    FPicture = Picture;
    FShown = QPixmap();
    update();
}

void TLumAdImage::Click() {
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
    FShown = QPixmap();
    QWidget::resizeEvent(event);
}

void TLumAdImage::mousePressEvent(QMouseEvent* event) {
    FPressed = event->button() == Qt::LeftButton;
}

void TLumAdImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = FPressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    FPressed = false;
    if (clicked) {
        Click();
    }
}
