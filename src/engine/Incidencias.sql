-- Incidents in the engine: applying and removing them on a day, and how a
-- permit moves the day's entry or exit.
-- (File format: see the head of Registro.sql.)

Create Or Alter Procedure P_APLICA_INCIDENCIAS (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp,
  ACLAVEINCIDENCIA Integer,
  MINUTOSENTRARTARDE Integer,
  MINUTOSSALIRTEMPRANO Integer,
  AFOLIO VarChar(10),
  AOBSERVACIONES VarChar(250),
  ANUM SmallInt)
Returns (
  MENSAJE Integer,
  DIASGENERADOS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_SUPRIME_INCIDENCIAS (
  ACLAVEEMPLEADO Integer,
  AFECHA TimeStamp,
  ACLAVEINCIDENCIA Integer,
  AFOLIO VarChar(10),
  AOBSERVACIONES VarChar(250))
Returns (
  MENSAJE Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_CAMBIOS_POR_INCIDENCIA (
  ACLAVEINCIDENCIA Integer,
  AENTRADA TimeStamp,
  ASALIDA TimeStamp,
  AMINUTOSENTRARTARDE Integer,
  AMINUTOSSALIRTEMPRANO Integer)
Returns (
  ENTRADA TimeStamp,
  SALIDA TimeStamp)
As
Declare Variable XTARDE Integer;
Declare Variable XTEMPRANO Integer;
Begin
  ENTRADA = AENTRADA;
  SALIDA = ASALIDA;
  XTARDE = Null;
  Select EntrarTarde, SalirTemprano From CatalogoIncidencias Where ClaveIncidencia = :ACLAVEINCIDENCIA
    Into :XTARDE, :XTEMPRANO;
  If (XTARDE > 0) Then
    ENTRADA = DateAdd(AMINUTOSENTRARTARDE Minute To AENTRADA);
  If (XTEMPRANO > 0) Then
    SALIDA = DateAdd(-AMINUTOSSALIRTEMPRANO Minute To ASALIDA);
  Suspend;
End
^
