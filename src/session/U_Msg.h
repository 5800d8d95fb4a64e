#pragma once
// The message store: hidden labels holding the common message texts, kept in
// the session language by the translator.
#include "platform/ui/Form.h"

class QLabel;

class TF_Msg : public ui::Form {
    Q_OBJECT
public:
    TF_Msg();

    QLabel* Ms_PesqBranco;
    QLabel* Ms_DtIniInval;
    QLabel* Ms_DtFinInval;
    QLabel* Ms_DtIniMaiorFinal;
    QLabel* Ms_NecEscolher;
    QLabel* Ms_Quantidade;
    QLabel* Ms_NaoTemRegistro;
    QLabel* Ms_PrimeiroRec;
    QLabel* Ms_UltimoRec;
    QLabel* Ms_TblModoEI;
    QLabel* Ms_TblVisualiza;
    QLabel* Ms_EditNao;
    QLabel* Ms_InsertNao;
    QLabel* Ms_DesejaSair;
    QLabel* Ms_RealExcluir;
    QLabel* Ms_ProbAtuliza;
    QLabel* Ms_Visualizar;
    QLabel* Ms_Editar;
    QLabel* Ms_Incluir;
    QLabel* Ms_Alteracao;
    QLabel* Ms_OnlyExterior;
    QLabel* Ms_OnlyBrasil;

    // The current caption of a message label.
    static QString caption(const QLabel* label);
};

// The caption of a label of the message store, or `texto` translated when the
// store is not there.
QString textoMsg(QLabel* TF_Msg::*label, const char* texto);
