-- Open schedules (with and without attendance control) and discontinuous
-- overtime.
-- (File format: see the head of Registro.sql.)

Create Or Alter Procedure P_HORARIO_ABIERTO (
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

Create Or Alter Procedure P_HORARIO_ABIERTO_CA (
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

Create Or Alter Procedure P_TIEMPO_EXTRA_DISCONTINUO (
  ACLAVEEMPLEADO Integer,
  AHORACHECADA TimeStamp,
  AORIGEN Integer)
Returns (
  TIPOCHECADA Integer,
  MENSAJE Integer)
As
Begin
  Suspend;
End
^
