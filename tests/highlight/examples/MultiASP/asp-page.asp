<%@ Language="VBScript" %>
<html>
<body>
<%
Dim name, count
name = Request.QueryString("name")
count = 0
' a VBScript comment
If name <> "" Then
    Response.Write "Hello, " & name
End If
%>
<p>Count: <%= count %></p>
<script language="javascript">var n = <%= count %>;</script>
<!-- <% ignored? %> -->
</body>
</html>
