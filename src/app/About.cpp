/*
 * Shows the program's version, the local and server dates, and the maker with its contact lines.
 * The constructor builds the labels and fills in what comes from the settings or is fixed; the
 * version and both dates stay empty until FormShow reads them from the session. A session must
 * therefore exist before the box is built.
 */
#include "About.h"

#include "platform/i18n/Translator.h"
#include "platform/text/Format.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"

#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

using ui::named;

QString makerName()
{
    return session().settings().value(QStringLiteral("maker/name"), QStringLiteral("KELMORA do Brasil")).toString();
}

// A single contact stored as plain text becomes a list of one. Without the key the list is empty,
// and the box then hides its contacts label.
QStringList makerContacts()
{
    return session().settings().value(QStringLiteral("maker/contacts")).toStringList();
}

TAboutBox::TAboutBox(QWidget* owner) : ui::Form(owner, TitleButtons::None, ShowHandler::EveryShow)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("KELMORA do Brasil"));
    // Fixed single border, no border icons: "Fechar" closes it.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto* grid = new QGridLayout;
    // Adds one row, caption on the right edge of column 0 and bold value in column 1, and returns
    // both labels. An empty QGridLayout already reports one row, so the first pair lands in row 1
    // and the next in row 2.
    auto pair = [this, grid](const char* captionName, const QString& caption, const char* valueName,
                             const QString& value) {
        auto* c = named(new QLabel(caption, this), captionName);
        auto* v = named(new QLabel(value, this), valueName);
        QFont bold = v->font();
        bold.setBold(true);
        v->setFont(bold);
        const int row = grid->rowCount();
        grid->addWidget(c, row, 0, Qt::AlignRight);
        grid->addWidget(v, row, 1);
        return std::make_pair(c, v);
    };
    Label13 = pair("Label12", QStringLiteral("Versão:"), "Label13", QString()).second;
    Label10 = pair("Label9", QStringLiteral("Data PC Local:"), "Label10", QString()).second;
    Label5 = pair("Label4", QStringLiteral("Data Servidor:"), "Label5", QString()).second;
    Label7 = pair("Label6", QStringLiteral("Modal:"), "Label7", QStringLiteral("Trucking")).second;
    // Both labels of this row are members, so the pair is kept whole; the rows above keep only the
    // value.
    const auto software = pair("Comments", QStringLiteral("Software:"), "Label3", QStringLiteral("Exportação e Importação"));
    Comments = software.first;
    Label3 = software.second;

    L_Fabricante = named(new QLabel(makerName(), this), "L_Fabricante");
    QFont big = L_Fabricante->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    L_Fabricante->setFont(big);
    L_Fabricante->setAlignment(Qt::AlignCenter);
    L_Contatos = named(new QLabel(makerContacts().join(QLatin1Char('\n')), this), "L_Contatos");
    L_Contatos->setAlignment(Qt::AlignCenter);
    L_Contatos->setVisible(!L_Contatos->text().isEmpty());

    SpeedButton1 = named(new QToolButton(this), "SpeedButton1");
    SpeedButton1->setText(QStringLiteral("Fechar"));

    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Fabricante);
    box->addLayout(grid);
    box->addWidget(L_Contatos);
    box->addWidget(SpeedButton1, 0, Qt::AlignCenter);
    // The window follows its layout's size hint, so it still fits after FormShow fills the empty
    // labels, and the user cannot resize it.
    box->setSizeConstraint(QLayout::SetFixedSize);

    connect(SpeedButton1, &QToolButton::clicked, this, ui::guard([this] { SpeedButton1Click(); }));
    registerTexts();
}

// With EveryShow passed to the base, the dates are read again when the box is reopened.
void TAboutBox::FormShow()
{
    const TF_Constantes& c = session().constantes();
    Label13->setText(c.EVersao);
    // The workstation's own clock, next to the server's date of the login:
    // a difference between the two shows here.
    Label10->setText(text::formatDate(QDate::currentDate()));
    Label5->setText(c.EDataServ);
}

void TAboutBox::SpeedButton1Click()
{
    accept();
}
