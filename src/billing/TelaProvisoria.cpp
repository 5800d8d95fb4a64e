/*
 * Builds a placeholder dialog, with a notice above its fields and a close button below, and at
 * show passes the details of the call to recordUnavailable.
 */
#include "billing/TelaProvisoria.h"

#include "platform/db/Query.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TelaProvisoria::TelaProvisoria(QWidget* owner, const char* name, const QString& title) : ui::Form(owner, name, title)
{
    L_Mensagem = unavailableNotice(this);
    BB_Fechar = new QPushButton(u"Fechar"_s, this);
    BB_Fechar->setObjectName(u"BB_Fechar"_s);
    auto* box = new QVBoxLayout(this);
    box->addWidget(L_Mensagem);
    // Derived constructors run after this one, so the layout already exists when they add their
    // fields.
    campos_ = new QVBoxLayout;
    box->addLayout(campos_);
    box->addWidget(BB_Fechar, 0, Qt::AlignRight);
    connect(BB_Fechar, &QPushButton::clicked, this, &QDialog::reject);
}

void TelaProvisoria::FormShow()
{
    ScreenParams p = chamada();
    if (db::Query* q = consulta()) {
        p.append({u"SQL"_s, q->sqlText()});
        for (const db::Param& par : q->params())
            p.append({par.name, par.value.toString()});
    }
    recordUnavailable(classe(), p);
}
