/*
 * Builds the whole About dialog in its constructor: the icon on the left, the product name and a
 * red version line beside it, and an OK button that accepts the dialog.
 */
#include "app/AboutBox.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/Icons.h"

namespace travik {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle("О программе");
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon(48));
    // The label is just wide enough for the first words, so the line breaks in the wide gap
    // and "TRAVIK" stands on a line of its own.
    auto* product = new QLabel("Геоинформационная система                  TRAVIK", this);
    product->setTextFormat(Qt::PlainText);
    product->setWordWrap(true);
    QFont big = product->font();
    big.setPointSize(big.pointSize() + 2);
    big.setBold(true);
    product->setFont(big);
    // Measured with the enlarged bold font, so the font has to be final before this line; the 8
    // extra pixels keep the first two words from being wrapped themselves.
    product->setFixedWidth(QFontMetrics(big).horizontalAdvance("Геоинформационная система") + 8);
    auto* version = new QLabel("  Векторизатор.   Версия 2.0", this);
    version->setStyleSheet("color: red");
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->addWidget(product);
    texts->addWidget(version);
    top->addLayout(texts);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // adjustSize() must come first, because rect() has to hold the final size. On a 1920x1080
    // screen at the origin a 300x120 dialog lands at (959 - 149, 539 - 59) = (810, 480).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        adjustSize();
        move(screen->geometry().center() - rect().center());
    }
}

}  // namespace travik
