#pragma once
// Countries: the edit form of one country (table Bandeira) with its flag
// picture and the refusals on delete, and the description the family's
// filter and list screens are built from.
#include "registrations/Registration.h"

#include <QByteArray>

class QLabel;
namespace ui { class DBEdit; }

// The country registration as the family screens read it.
cadastro::Registro RegistroPais();

class TF_Pais : public cadastro::TF_Cadastro {
    Q_OBJECT
public:
    explicit TF_Pais(QWidget* owner = nullptr);

    ui::DBEdit* DBE_Pais;
    ui::DBEdit* DBE_Capital;
    ui::DBEdit* DBE_Lingua;
    ui::DBEdit* DBE_Moeda;
    ui::DBEdit* DBE_OrgPolitica;
    ui::DBEdit* DBE_Area;
    ui::DBEdit* DBE_Populacao;
    ui::DBEdit* DBE_Sigla;
    QLabel* DBImage1; // the flag of the current country (DS_BandMe)
    QGroupBox* GB_ISO;
    ui::DBEdit* DBE_SA2;
    ui::DBEdit* DBE_SA3;
    ui::DBEdit* DBE_Num;
    QGroupBox* GB_Codigo;
    ui::DBEdit* DBE_Mercante;
    QLabel* Im_Branco; // hidden: the blank flag

    // Refreshes the flag picture of the current row; a country without a
    // flag gets the blank one.
    void MostraBandeira();
    // Stores the blank flag for one country.
    void GravaBandeiraBranco(int codigo);
    // Right 24, "BRASIL", the rows that hold the country, the confirmation.
    void ConfereExclusao() override;
    // The duplicate check of the name.
    void DBE_PaisExit();

    // The blank flag: a white bitmap of 38 by 20 pixels, 24 bits per pixel.
    static const QByteArray& BandeiraBranca();

protected:
    void AtualizaRegistro() override { MostraBandeira(); }

private:
    void mostraImagem(const QByteArray& imagem);
    void acertaLinhaLida(int codigo, const QByteArray& imagem);
};
