#include "Unit_Inicio.h"

#include "core/Session.h"
#include "core/U_Constantes.h"
#include "core/U_Funcao.h"
#include "platform/db/Connection.h"
#include "platform/i18n/Translator.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// Names and passwords are typed in upper case, at most 8 characters.
void upperCaseEdit(QLineEdit* e)
{
    e->setMaxLength(8);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = e->cursorPosition();
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

TF_Inicio::TF_Inicio() : qyBusca(&session().connection())
{
    setObjectName(QStringLiteral("F_Inicio"));
    setWindowTitle(QStringLiteral("KELMORA do Brasil"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    qyBusca.setObjectName(QStringLiteral("qyBusca"));

    EditData = named(new QLineEdit(this), "EditData");
    EditData->setReadOnly(true);
    EditData->setFocusPolicy(Qt::NoFocus);
    Label4 = named(new QLabel(QStringLiteral("TRUCKING"), this), "Label4");
    Label4->setStyleSheet(QStringLiteral("font: bold 18pt;"));
    Label1 = named(new QLabel(QStringLiteral("Versão"), this), "Label1");
    L_Versao = named(new QLabel(QStringLiteral("99.99.99"), this), "L_Versao");
    L_Valida = named(new QLabel(this), "L_Valida");
    L_Valida->hide();
    I_Bandei = named(new QLabel(this), "I_Bandei");
    Image1 = named(new QLabel(this), "Image1");
    Image2 = named(new QLabel(this), "Image2");
    Image2->hide();
    L_Nome = named(new QLabel(QStringLiteral("Usuário:"), this), "L_Nome");
    EditNome = named(new QLineEdit(this), "EditNome");
    upperCaseEdit(EditNome);
    L_Senha = named(new QLabel(QStringLiteral("Senha:"), this), "L_Senha");
    EditSenha = named(new QLineEdit(this), "EditSenha");
    upperCaseEdit(EditSenha);
    EditSenha->setEchoMode(QLineEdit::Password);
    EditSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // '#'
    BB_Inicio = named(new QPushButton(QStringLiteral("OK"), this), "BB_Inicio");
    BB_Sair = named(new QPushButton(QStringLiteral("Sair"), this), "BB_Sair");
    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = named(new QLabel(this), "StatusPanel0");
    StatusPanel0->setFixedWidth(425);
    StatusBar1->addWidget(StatusPanel0);

    auto* head = new QHBoxLayout;
    head->addWidget(I_Bandei);
    head->addWidget(Label4, 1, Qt::AlignCenter);
    auto* ver = new QHBoxLayout;
    ver->addStretch();
    ver->addWidget(Label1);
    ver->addWidget(L_Versao);
    ver->addWidget(L_Valida);
    auto* grid = new QGridLayout;
    grid->addWidget(L_Nome, 0, 0);
    grid->addWidget(EditNome, 0, 1);
    grid->addWidget(L_Senha, 1, 0);
    grid->addWidget(EditSenha, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BB_Inicio);
    buttons->addWidget(BB_Sair);
    auto* box = new QVBoxLayout(this);
    box->addLayout(head);
    box->addWidget(EditData);
    box->addWidget(Image1, 0, Qt::AlignCenter);
    box->addWidget(Image2, 0, Qt::AlignCenter);
    box->addLayout(grid);
    box->addLayout(buttons);
    box->addLayout(ver);
    box->addWidget(StatusBar1);
    setFixedWidth(440);

    for (QWidget* w : {static_cast<QWidget*>(EditNome), static_cast<QWidget*>(EditSenha),
                       static_cast<QWidget*>(BB_Inicio), static_cast<QWidget*>(BB_Sair)})
        w->installEventFilter(this);
    connect(BB_Sair, &QPushButton::clicked, this, ui::guard([this] { BB_SairClick(); }));

    // Another copy finds this window by its class and caption.
    token_.announce(QStringLiteral("TF_Inicio"), windowTitle());
    session().translator().registerForm(this);
    FormCreate();
}

TF_Inicio::~TF_Inicio() = default;

void TF_Inicio::FormCreate()
{
    // Dates "dd/MM/yyyy", "," decimals and "." thousands: the program's formats
    // are fixed in every language (platform/text); widgets follow the same locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

void TF_Inicio::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!shown_) {
        shown_ = true;
        ui::runGuarded([this] { FormShow(); });
    }
}

void TF_Inicio::changeEvent(QEvent* e)
{
    QDialog::changeEvent(e);
    if (e->type() == QEvent::WindowTitleChange)
        token_.announce(QStringLiteral("TF_Inicio"), windowTitle());
}

QString TF_Inicio::formatServerDate(const QDateTime& dt, const QString& localeName)
{
    const QLocale loc(localeName);
    const QDate d = dt.date();
    const QTime t = dt.time();
    int h12 = t.hour() % 12;
    if (h12 == 0)
        h12 = 12;
    return QStringLiteral(" %1, %2  %3  %4,  %5:%6 %7")
        .arg(loc.dayName(d.dayOfWeek(), QLocale::LongFormat))
        .arg(d.day())
        .arg(loc.monthName(d.month(), QLocale::LongFormat))
        .arg(d.year())
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

void TF_Inicio::FormShow()
{
    Session& s = session();
    // 1. The shared data modules, in this order.
    s.createDataModules();
    // 2. The desktop's own separators, kept only when they are "," or ".".
    const QLocale sys = QLocale::system();
    const QString dec = sys.decimalPoint();
    const QString tho = sys.groupSeparator();
    if (dec == QLatin1String(",") || dec == QLatin1String("."))
        s.SepDecimalWindows = dec;
    if (tho == QLatin1String(",") || tho == QLatin1String("."))
        s.SepMilharWindows = tho;
    // 3. The routine holder and the session store.
    s.createFuncao();
    s.createConstantes();
    // 4.
    Label1->setText(Tr(QStringLiteral("Versão")));
    L_Nome->setText(Tr(QStringLiteral("Usuário:")));
    L_Senha->setText(Tr(QStringLiteral("Senha:")));
    BB_Sair->setText(Tr(QStringLiteral("Sair")));
    // 5. The server's date and time; without a server only "Sair" works.
    try {
        s.ensureConnected();
        qyBusca.close();
        qyBusca.SQL.clear();
        qyBusca.SQL << QStringLiteral("SELECT GetDate()vHoje");
        qyBusca.open();
        EditData->setText(formatServerDate(qyBusca.fieldByName(QStringLiteral("vHoje")).asDateTime(), s.regionalLocale()));
        qyBusca.close();
    } catch (const std::exception&) {
        qyBusca.close();
        EditData->setText(Tr(QStringLiteral("Computador sem conexão com o servidor.")));
        EditData->setStyleSheet(QStringLiteral("color: red;"));
        Image2->show();
        Image1->hide();
        BB_Inicio->setEnabled(false);
    }
    // 7.
    EditNome->setFocus();
}

void TF_Inicio::BB_SairClick()
{
    if (MD.execute(Tr(QStringLiteral("Confirma que deseja fechar a sessão ?")), ui::mkConfirmation, PegaIdioma(),
                   ui::Buttons::YesNo) == ui::mrYes)
        session().Terminate();
}

void TF_Inicio::showHint(const QString& text)
{
    StatusPanel0->setText(Tr(text));
}

bool TF_Inicio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == EditNome)
            showHint(QStringLiteral("Digite o Nome."));
        else if (watched == EditSenha)
            showHint(QStringLiteral("Digite sua Senha."));
        else if (watched == BB_Inicio)
            showHint(QStringLiteral("Iniciar sistema."));
        else if (watched == BB_Sair)
            showHint(QStringLiteral("Finalizar sistema."));
    } else if (event->type() == QEvent::FocusOut && watched == BB_Sair) {
        EditNome->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}
