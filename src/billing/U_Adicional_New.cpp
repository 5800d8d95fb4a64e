#include "billing/U_Adicional_New.h"

using namespace Qt::StringLiterals;

TF_Adicional_New::TF_Adicional_New(QWidget* owner) : TelaProvisoria(owner, "F_Adicional_New", u"Conceitos"_s)
{
    registerTexts();
}

QString TF_Adicional_New::classe() const { return u"TF_Adicional_New"_s; }

ScreenParams TF_Adicional_New::chamada() const { return {{u"Caption"_s, windowTitle()}}; }
