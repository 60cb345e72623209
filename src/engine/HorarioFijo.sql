-- Fixed-schedule punch classification: the windows of a generated day, the
-- slots they fill, the flexible lunch, the daily break and work on days off.
-- (File format: see the head of Registro.sql.)

Create Or Alter Procedure P_HORARIO_NORMAL (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  ARECESO Integer,
  ACLAVECALENDARIO Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer,
  RETARDOS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_VALIDA_CHECADA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPOHORARIO Integer,
  CONTROLDERETARDOS Integer,
  HORARIOGENERALCOMIDA Integer,
  TIPODIA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_REGISTRO_VALIDADO (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  AHORARIOVALIDADO Integer,
  ACONTROLDERETARDOS Integer,
  AHORARIOGENERALCOMIDA Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer,
  RETARDOS Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_GUARDA_ENTRADA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  RETARDOENTRADA Integer,
  ENTRADATOLERANCIA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_GUARDA_ENTRADA_COMIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer,
  AHORARIOGENERALCOMIDA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_GUARDA_SALIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_GUARDA_SALIDA_COMIDA (
  ANUMASISTENCIA Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_CALCULA_COMIDA (
  ANUMASISTENCIA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_HORARIO_GENERAL_COMIDA (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_RECESO (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Begin
  Suspend;
End
^

Create Or Alter Procedure P_DESCANSO_TRABAJADO (
  ANUMASISTENCIA Integer,
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer,
  ESTANCIA Integer)
As
Begin
  Suspend;
End
^
