/*
 * Builds the start-up window in its constructor alone: a frameless splash of fixed size with the
 * flag picture and program name side by side, and the loading texts stacked beneath them. The
 * texts are set once here, as plain literals that do not pass through the translator.
 */
#include "U_Splash.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// The parent passed in owns the label, so nothing here has to delete it.
QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

TF_Splash::TF_Splash() : ui::Form(nullptr, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_Splash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("background: white;"));
    Bandeira = label(this, "Bandeira", QString());
    Bandeira->setPixmap(QPixmap(QStringLiteral(":/pictures/bandeira.png")));
    Image1 = label(this, "Image1", QStringLiteral("TRUCK"));
    Image1->setStyleSheet(QStringLiteral("font: bold 28pt; color: #1f3f7f;"));
    Label1 = label(this, "Label1", QStringLiteral("Carregando..."));
    Panel1 = label(this, "Panel1", QStringLiteral("Aguarde enquanto o sistema esta sendo  carregado......"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Label2 = label(this, "Label2", QStringLiteral("versão: "));
    L_Versao = label(this, "L_Versao", QString());
    L_Valida = label(this, "L_Valida", QString());
    // Hidden widgets take no room in the layout, so the version row stays out of sight until a
    // caller shows these labels.
    Label2->hide();
    L_Versao->hide();
    L_Valida->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(Bandeira);
    top->addWidget(Image1, 1, Qt::AlignCenter);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(Label1);
    box->addWidget(Panel1);
    box->addWidget(Label2);
    box->addWidget(L_Versao);
    box->addWidget(L_Valida);
    setFixedSize(460, 220);
}
