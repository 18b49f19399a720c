/*
 * Shows a frameless box over an optional owner window, which is disabled for as long as the box is
 * open. The constructor builds the widgets once; Load shows the box and starts the optional timer,
 * and Unload hides it and gives the owner back, so one object can be opened again and again.
 * Clicks, keys and the timer each ask AboutBox::ClosesOn whether they may close the box and, if
 * so, end in Unload. The flag showing_ tells Load and the event filter whether the box is open.
 */
#include "workbench/frmAbout.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <exception>

#include "platform/Error.h"
#include "workbench/AboutBoxRules.h"
#include "workbench/Emblem.h"
#include "workbench/MMain.h"

namespace {

// Client area 7470 x 4485 twips, at 15 twips a pixel.
constexpr int BoxWidth = 7470 / 15;
// The box comes to 498 by 299 pixels; both divisions leave no remainder.
constexpr int BoxHeight = 4485 / 15;
constexpr int ProgramRevision = 0;

// The product picture across the middle: the emblem beside a sketch of the map it comes from, contour
// lines of a downforce map over the ride-height axes.
class ProductPicture : public QWidget {
  public:
    // The picture is a child of the box it refers to and passes its clicks back to it.
    ProductPicture(QWidget* parent, frmAbout& box) : QWidget(parent), box_(box) {
        setObjectName("imgMain");
        setMinimumHeight(150);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(rect(), Qt::black);
        const double side = height() - 24.0;
        PaintEmblem(p, QRectF(18, 12, side, side));

        // The layout leaves 299 - 64 - 52 = 183 pixels of height, so the emblem's side is 159 and
        // the map starts at 203. It is 498 - 159 - 62 = 277 wide and ends at 480, 18 pixels from
        // the right edge like the emblem from the left.
        const QRectF map(side + 44, 18, width() - side - 62, height() - 36.0);
        p.setPen(QPen(QColor(90, 90, 90), 1));
        for (int k = 0; k <= 6; ++k) {
            const double x = map.left() + map.width() * k / 6;
            p.drawLine(QPointF(x, map.top()), QPointF(x, map.bottom()));
        }
        for (int k = 0; k <= 4; ++k) {
            const double y = map.top() + map.height() * k / 4;
            p.drawLine(QPointF(map.left(), y), QPointF(map.right(), y));
        }
        const QColor colours[] = {QColor(0, 255, 0), QColor(255, 0, 255), QColor(0, 255, 255),
                                  QColor(128, 128, 0)};
        for (int level = 0; level < 8; ++level) {
            QPainterPath curve;
            // The curves start at 10 to 80 percent of the map's height. The first one's upper
            // control point lies above the map, but the curve itself stays inside.
            const double offset = map.height() * (0.1 + 0.1 * level);
            curve.moveTo(map.left(), map.top() + offset);
            curve.cubicTo(map.left() + map.width() * 0.35, map.top() + offset - map.height() * 0.25,
                          map.left() + map.width() * 0.6, map.top() + offset + map.height() * 0.2,
                          map.right(), map.top() + offset - map.height() * 0.05);
            // There are more levels than colours, so level 4 starts again with the first.
            p.setPen(QPen(colours[level % 4], 1.6));
            p.drawPath(curve);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The release has to fall inside the picture, so a press can be taken back by dragging off
        // it.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
            box_.imgMain_Click();
        }
    }
    // Qt delivers the first click's release before the double click, so imgMain_Click has already
    // run when this is called with the left button.
    void mouseDoubleClickEvent(QMouseEvent*) override { box_.imgMain_DblClick(); }

  private:
    frmAbout& box_;
};

// The second product picture along the bottom: a car's profile over the ground, the two ride heights
// marked.
class ProfilePicture : public QWidget {
  public:
    explicit ProfilePicture(QWidget* parent) : QWidget(parent) {
        setObjectName("picBottomTitle");
        setFixedHeight(52);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillRect(rect(), Qt::white);
        const double ground = height() - 8.0;
        const double left = width() * 0.3;
        const double right = width() * 0.7;
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(left - 40, ground), QPointF(right + 40, ground));
        QPainterPath body;
        body.moveTo(left, ground - 7);
        body.lineTo(right, ground - 10);
        body.cubicTo(right - 20, ground - 26, left + 70, ground - 40, left + 30, ground - 20);
        body.closeSubpath();
        p.setBrush(QColor(0x1b, 0x2a, 0x4a));
        p.drawPath(body);
        p.setBrush(QColor(40, 40, 40));
        // The radius equals the height of the centre above the ground, so both wheels just touch
        // the line.
        p.drawEllipse(QPointF(left + 26, ground - 7), 7, 7);
        p.drawEllipse(QPointF(right - 22, ground - 7), 7, 7);
        p.setPen(QPen(QColor(0xd0, 0x30, 0x30), 1.5));
        for (const double x : {left + 6, right - 4}) {
            p.drawLine(QPointF(x, ground - 1), QPointF(x, ground - 7));
        }
    }
};

}  // namespace

// Members are initialised in the order the class declares them, so picMainTitle_ must be declared
// before the labels that take it as parent. Qt's parent-child ownership deletes the widgets made
// here.
frmAbout::frmAbout(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picMainTitle_(new QWidget(this)),
      labProductName_(new QLabel("Quillfen", picMainTitle_)),
      lblVersion_(new QLabel(picMainTitle_)),
      labBuild_(new QLabel(picMainTitle_)),
      imgMain_(new ProductPicture(this, *this)),
      picBottomTitle_(new ProfilePicture(this)) {
    setObjectName("frmAbout");
    setFixedSize(BoxWidth, BoxHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    // The box itself must be able to take the focus, or keyPressEvent would not be reached.
    setFocusPolicy(Qt::StrongFocus);

    picMainTitle_->setObjectName("picMainTitle");
    QPalette white = picMainTitle_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    picMainTitle_->setPalette(white);
    picMainTitle_->setAutoFillBackground(true);
    picMainTitle_->setFixedHeight(64);

    labProductName_->setObjectName("labProductName");
    QFont productFont("Arial Black");
    productFont.setPointSizeF(19.5);
    productFont.setBold(true);
    labProductName_->setFont(productFont);
    lblVersion_->setObjectName("lblVersion");
    QFont versionFont("Arial");
    versionFont.setPointSizeF(10.5);
    versionFont.setBold(true);
    lblVersion_->setFont(versionFont);
    lblVersion_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labBuild_->setObjectName("labBuild");
    QFont buildFont("Arial");
    buildFont.setPointSizeF(7.5);
    labBuild_->setFont(buildFont);
    labBuild_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* band = new QGridLayout(picMainTitle_);
    band->setContentsMargins(14, 4, 14, 4);
    band->addWidget(labProductName_, 0, 0, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    band->addWidget(lblVersion_, 0, 1, Qt::AlignRight | Qt::AlignBottom);
    band->addWidget(labBuild_, 1, 1, Qt::AlignRight | Qt::AlignTop);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(picMainTitle_);
    // The only row with a stretch factor, so it takes the height that the two fixed bands leave.
    layout->addWidget(imgMain_, 1);
    layout->addWidget(picBottomTitle_);

    // One Load gives at most one timeout.
    tmrTimer_.setSingleShot(true);
    connect(&tmrTimer_, &QTimer::timeout, this, [this] { tmrTimer_Timer(); });
}

// A box destroyed while open must still give the owner back. Qt drops the event filter by itself
// when the filter object goes.
frmAbout::~frmAbout() {
    if (owner_) {
        owner_->setEnabled(true);
    }
}

// The interval is in milliseconds; zero or less means no timer. The owner may be null. Calling
// this while the box is open is allowed and switches it to the new owner, click rule and interval.
void frmAbout::Load(int interval, QWidget* owner, bool closeOnClick) {
    try {
        // A box opened again over another window lets the first one go.
        if (owner_ && owner_ != owner) {
            owner_->removeEventFilter(this);
            owner_->setEnabled(true);
        }
        owner_ = owner;
        closeOnClick_ = closeOnClick;
        if (owner_) {
            owner_->setEnabled(false);
            // Loading again over the same owner does not make the filter run twice, since Qt moves
            // an installed filter instead of adding it again.
            owner_->installEventFilter(this);
        }
        if (!showing_) {
            Form_Load();
        }
        platform::PassOver([this] {
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                // On a 1920 by 1080 screen at the origin this is (959, 539) - (248, 149) = (711,
                // 390). It is done before show so that the box does not jump into place.
                move(screen->geometry().center() - rect().center());
            }
        });
        show();
        raise();
        platform::PassOver([this] { activateWindow(); });
        // A timer left from an earlier Load would otherwise close the reopened box, even when the
        // new interval asks for none.
        tmrTimer_.stop();
        if (interval > 0) {
            tmrTimer_.start(interval);
        }
    } catch (const std::exception&) {
        // A box that cannot be shown must not leave its owner locked.
        Unload();
    }
}

void frmAbout::Form_Load() {
    showing_ = true;
    platform::PassOver([this] {
        lblVersion_->setText(
            QString::fromStdString(AboutBox::VersionCaption("", ProgramVersionMajor, ProgramVersionMinor)));
    });
    platform::PassOver(
        [this] { labBuild_->setText(QString::fromStdString(AboutBox::BuildCaption(ProgramRevision))); });
    platform::PassOver(
        [this] { imgMain_->setCursor(closeOnClick_ ? Qt::PointingHandCursor : Qt::ArrowCursor); });
}

// Hides the box without deleting it. The owner is enabled before the box disappears, so a window
// that accepts input is there to take over. A second call finds no owner and changes nothing more.
void frmAbout::Unload() {
    platform::PassOver([this] {
        if (owner_) {
            owner_->removeEventFilter(this);
            owner_->setEnabled(true);
        }
        owner_ = nullptr;
    });
    platform::PassOver([this] { tmrTimer_.stop(); });
    platform::PassOver([this] { hide(); });
    Form_Unload();
}

void frmAbout::Form_Unload() {
    // Makes the next Load run Form_Load again and turns a raise still queued by eventFilter into a
    // no-op.
    showing_ = false;
}

void frmAbout::imgMain_Click() {
    if (AboutBox::ClosesOn(AboutBox::Event::Click, closeOnClick_)) {
        Unload();
    }
}

void frmAbout::imgMain_DblClick() {
    if (AboutBox::ClosesOn(AboutBox::Event::DoubleClick, closeOnClick_)) {
        Unload();
    }
}

// The key code is ignored, so keys such as Shift count as well.
void frmAbout::Form_KeyDown(int) {
    if (AboutBox::ClosesOn(AboutBox::Event::Key, closeOnClick_)) {
        Unload();
    }
}

void frmAbout::tmrTimer_Timer() {
    if (AboutBox::ClosesOn(AboutBox::Event::Timer, closeOnClick_)) {
        Unload();
    }
}

void frmAbout::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(event->key());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Show && showing_) {
        // The owner's window is mapped after its show event; without a window manager that keeps the box on
        // top, the window mapped last would cover it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Asked again because the box may have been closed between the owner's show event
                // and this queued call. Passing the box as context also drops the call if the box
                // is destroyed first.
                if (showing_) {
                    raise();
                    activateWindow();
                }
            },
            Qt::QueuedConnection);
    }
    // The event is watched and not consumed, so the owner still gets it.
    return QWidget::eventFilter(watched, event);
}
